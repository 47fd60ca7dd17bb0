#pragma once

class ElementControlTable;

// What outside controllers and peers may do to the element types built so
// far: select labels and buttons, set the state of the audio and video
// buttons, change the texts of labels and of the plain and command buttons,
// switch the stream of a video window, and take a peer's state for the
// command buttons and sliders. Command elements with a state of their own add
// their hooks beside these.
class ElementControls
{
public:
    static void install(ElementControlTable &table);
};
