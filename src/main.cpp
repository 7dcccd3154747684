#include <cstdio>

int main(int argc, char** argv)
{
    std::puts("quillmark");
    return 0;
}
