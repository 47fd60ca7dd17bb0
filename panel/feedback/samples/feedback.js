// Page script of the feedback-bound elements. Each function receives a box's
// answer as upper-case hexadecimal text (two digits per byte) followed by the
// element's own arguments, and returns a number: 0 unselects, any other value
// selects.

// 1 when byte `index` of the answer is 01.
function isOn(hex, index) {
    return hex.substr(index * 2, 2) === "01" ? 1 : 0;
}

// The value of byte `index` (0 to 255), e.g. for a slider.
function byteAt(hex, index) {
    var v = parseInt(hex.substr(index * 2, 2), 16);
    return isNaN(v) ? 0 : v;
}

// 1 when the answer, read as ASCII text, contains `word`.
function contains(hex, word) {
    var text = "";
    for (var i = 0; i + 1 < hex.length; i += 2)
        text += String.fromCharCode(parseInt(hex.substr(i, 2), 16));
    return text.indexOf(word) >= 0 ? 1 : 0;
}
