// game/text.cpp: placeholder bodies until this unit is built; every operation does nothing.
#include "game/app.h"

int c_MyApp::p_Text(float, float, String, float, float, int) {
    return 0;
}
String c_MyApp::p_rstr(int, int, String) {
    return String();
}
String c_MyApp::p_rstr2(int) {
    return String();
}
