/*
 * Hands the command line to runQuorvane and returns its exit code.
 */
#include "app/Application.h"

int main(int argc, char** argv)
{
    return qv::runQuorvane(argc, argv);
}
