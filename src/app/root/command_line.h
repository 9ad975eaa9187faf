#pragma once

#include <string>

// What the command line asks of the program, read from argv before anything
// needs a display, writes a file or looks for a running copy: --help and
// --version are answered on standard output and end the program; every other
// argument is left to Qt.
class CommandLine
{
public:
    enum class Request { run, help, version };

    // The first of -h/--help and -v/--version wins; "--" ends the options.
    static Request read(int argc, const char *const argv[]);

    static std::string helpText();
    // "vantelo " and the project's version.
    static std::string versionText();
};
