#include <cstdio>

namespace tandorel {
const char* appName();
}

int main() {
    std::printf("%s: the scenes arrive with the application shell.\n", tandorel::appName());
    return 0;
}
