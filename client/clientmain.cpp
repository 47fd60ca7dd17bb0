#include "client/clientstartup.h"

int main(int argc, char *argv[])
{
    return runClientApplication(argc, argv);
}
