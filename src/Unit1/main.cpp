// Kestrava: the program's main block.
#include <cstdio>

int main() {
    std::puts("Kestrava: the match window is being built.");
    return 0;
}
