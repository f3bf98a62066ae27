#include "app/command_line.h"

namespace velbrano {

CommandLine ParseCommandLine(const std::vector<std::string_view>& args)
{
    CommandLine result;
    for (const std::string_view arg : args) {
        if (arg == "--help" || arg == "-h") {
            result.action = CommandLine::Action::Help;
        } else if (arg == "--version") {
            // Help wins when both are asked for, as with most programs.
            if (result.action != CommandLine::Action::Help)
                result.action = CommandLine::Action::Version;
        } else {
            const bool option = arg.size() > 1 && arg.front() == '-';
            return {CommandLine::Action::Error,
                    std::string(option ? "opzione sconosciuta: " : "argomento inatteso: ") +
                        std::string(arg) + " (velbrano --help elenca le opzioni)"};
        }
    }
    return result;
}

std::string HelpText()
{
    return "Uso: velbrano [OPZIONE]\n"
           "Sfida Velbrano alla morra cinese (sasso, carta, forbice): vince la partita chi\n"
           "arriva per primo a 10 punti. Velbrano impara le tue abitudini e se le ricorda\n"
           "da una partita all'altra.\n"
           "\n"
           "  -h, --help     mostra questo aiuto ed esce\n"
           "      --version  mostra la versione ed esce\n"
           "\n"
           "Il gioco si apre a tutto schermo; Esc lo chiude. Ciò che Velbrano impara è\n"
           "salvato in $XDG_DATA_HOME/Velbrano, o in ~/.local/share/Velbrano.\n";
}

std::string VersionText()
{
    return "Velbrano " VELBRANO_VERSION "\n";
}

} // namespace velbrano
