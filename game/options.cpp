// game/options.cpp: placeholder bodies until this unit is built; every operation does nothing.
#include "game/app.h"

int c_MyApp::p_OptionBox() {
    return 0;
}
