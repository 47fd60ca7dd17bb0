#pragma once

class PageCreatorTable;

// The creators of the page elements that act on the camera or the computer
// behind the selected window: the PTZ button ("PtzButton"), the KVM button
// ("KvmButton") and the key-combination button ("MouseKeyButton"), and the
// feature buttons that open a KVM preview.
class CameraElementCreators
{
public:
    static void install(PageCreatorTable &table);
};
