/*
 * Decides from the raw arguments whether to run, print the help or print the version, and builds
 * the two texts without printing them.
 */
#include "app/root/command_line.h"

#include "vantelo_version.h"

#include <string_view>

CommandLine::Request CommandLine::read(int argc, const char *const argv[])
{
    // Starts after the program name. Only whole arguments match, so "-hv" is passed over; "-v
    // --help" gives version, and "-- --help" gives run.
    for (int i = 1; i < argc && argv[i]; ++i) {
        const std::string_view argument(argv[i]);
        if (argument == "--")
            break;
        if (argument == "-h" || argument == "--help")
            return Request::help;
        if (argument == "-v" || argument == "--version")
            return Request::version;
    }
    return Request::run;
}

std::string CommandLine::helpText()
{
    return "Uso: vantelo [opção]\n"
           "\n"
           "Acompanha o nobreak ligado ao computador pela USB. Sem opções, abre o Vantelo.\n"
           "\n"
           "Opções:\n"
           "  -h, --help     mostra esta ajuda e sai\n"
           "  -v, --version  mostra a versão e sai\n";
}

std::string CommandLine::versionText()
{
    return std::string("vantelo ") + VANTELO_VERSION + "\n";
}
