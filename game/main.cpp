// game/main.cpp: the game's process entry point; everything else starts in the host's start routine.
#include "host/vx_game.h"

int main(int argc, char** argv) {
    return VxKorvexGame::Main(argc, argv);
}
