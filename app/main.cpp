/*
 * Hands the process arguments to RunCommandLine and exits with its result.
 */
#include "CommandLine.h"

int main(int argc, char** argv) {
    return Tarrowind::RunCommandLine(argc, argv);
}
