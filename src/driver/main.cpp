#include <iostream>

#include "driver/application.h"

int main(int argc, char** argv) {
    Application application(argc, argv, std::cout, std::cerr);
    return application.run();
}
