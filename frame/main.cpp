// The game: full screen on the SDL backend with the OpenGL device. It reads
// no command line; its data is the working directory.
#include "frame/main_loop.h"

int main() { return winMain(LaunchOptions{}); }
