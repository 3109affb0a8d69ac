// host/window_icon.h: the pictures of the window's icon, read from the data folder; the GLFW window takes
// them in glfw_game.cpp.
#pragma once

#include <vector>

class VxGame;

// The sizes of data/icon/<N>.png, as the generator writes them: what a title bar, a taskbar and a window
// switcher show, at every display scale up to twice the usual.
constexpr int kWindowIconSizes[] = {16, 32, 48, 64};

// One square picture as 8-bit RGBA rows, top to bottom.
struct WindowIconPicture {
    int size;
    std::vector<unsigned char> rgba;
};

// The pictures at kWindowIconSizes, in that order, through the host's file mapping. One that is missing,
// damaged or not N × N is left out; with none, the window keeps the system's default icon.
std::vector<WindowIconPicture> LoadWindowIcon(VxGame& host);
