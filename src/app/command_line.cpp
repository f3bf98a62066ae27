/*
 * Decides from the arguments alone whether the game should play, print help or the version, or
 * stop on an error, and prints the answer. ParseCommandLine walks the arguments once. --help, -h
 * and --version set the action, and every other argument is checked against the table of Qt's
 * options, skipping the value of those that take one. AnswerCommandLine builds the list without
 * the program's name, runs the parse and passes the help, version or error text to Answer, turning
 * the action into an exit status.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>

#include "app/answer.h"

namespace velbrano {

namespace {

// The options every Qt program takes, read by Qt itself when the application is made (Qt 6.4:
// QCoreApplication, QGuiApplication, QApplication and the xcb platform). Qt takes "--name" for
// "-name", and a few of them as "-name=value" too.
struct QtOption {
    std::string_view name; // with one dash
    bool takesValue;
    bool takesJoinedValue; // also as -name=value
};
// The count in the array type must match the entries listed. A double-dash argument loses one dash
// before lookup, so "--display" finds "-display". Only entries marked takesJoinedValue also match
// "-name=value", so "--platform=xcb" is refused as unknown.
constexpr std::array<QtOption, 24> kQtOptions{{
    {"-platform", true, false},        {"-platformpluginpath", true, false},
    {"-platformtheme", true, false},   {"-plugin", true, false},
    {"-qwindowgeometry", true, false}, {"-qwindowtitle", true, false},
    {"-qwindowicon", true, false},     {"-reverse", false, false},
    {"-session", true, false},         {"-testability", false, false},
    {"-style", true, true},            {"-stylesheet", true, true},
    {"-widgetcount", false, false},    {"-qdevel", false, false},
    {"-qdebug", false, false},         {"-qmljsdebugger", true, true},
    // The X11 platform's own, and the X11 names of -qwindowgeometry, -qwindowtitle, -qwindowicon.
    {"-display", true, false},         {"-name", true, false},
    {"-visual", true, false},          {"-nograb", false, false},
    {"-dograb", false, false},         {"-geometry", true, false},
    {"-title", true, false},           {"-icon", true, false},
}};

// Every parse error ends with this pointer to --help, which keeps each message to one line.
std::string Error(const std::string& what)
{
    return what + " (velbrano --help elenca le opzioni)";
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& args)
{
    CommandLine result;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--help" || arg == "-h") {
            result.action = CommandLine::Action::Help;
            continue;
        }
        if (arg == "--version") {
            // Help wins when both are asked for, as with most programs.
            if (result.action != CommandLine::Action::Help)
                result.action = CommandLine::Action::Version;
            continue;
        }
        // A lone "-" is not an option, so it falls to the unexpected-argument error, as does any
        // word without a leading dash.
        const bool option = arg.size() > 1 && arg.front() == '-';
        const std::string_view name = arg.starts_with("--") ? arg.substr(1) : arg;
        // Worked example: "--style=fusion" becomes "-style=fusion", which starts with "-style" and
        // has '=' at index 6. The -style entry matches, and since the name is not exactly
        // "-style", no following argument is consumed.
        const auto qt = std::find_if(kQtOptions.begin(), kQtOptions.end(), [&](const QtOption& o) {
            return name == o.name || (o.takesJoinedValue && name.starts_with(o.name) && name.size() > o.name.size() &&
                                      name[o.name.size()] == '=');
        });
        // Returning here drops any Help or Version already seen: an unknown argument anywhere
        // makes the whole line an error.
        if (!option || qt == kQtOptions.end()) {
            return {CommandLine::Action::Error,
                    Error(std::string(option ? "opzione sconosciuta: " : "argomento inatteso: ") + std::string(arg))};
        }
        // Only the separate form consumes the next argument, whatever it is. In "-platform --help"
        // the --help is taken as the value and is never read as the help request. "-platform" as
        // the last argument fails because ++i reaches args.size().
        if (qt->takesValue && name == qt->name) {
            // Qt would leave the option without its value to the program, or take it silently.
            if (++i == args.size())
                return {CommandLine::Action::Error, Error("l'opzione " + std::string(arg) + " vuole un valore")};
        }
    }
    return result;
}

std::string HelpText()
{
    return "Uso: velbrano [OPZIONE]...\n"
           "Sfida Velbrano alla morra cinese (sasso, carta, forbice): vince la partita chi\n"
           "arriva per primo a 10 punti. Velbrano impara le tue abitudini e se le ricorda\n"
           "da una partita all'altra.\n"
           "\n"
           "  -h, --help     mostra questo aiuto ed esce\n"
           "      --version  mostra la versione ed esce\n"
           "\n"
#ifdef _WIN32
           "Valgono anche le opzioni di ogni programma Qt, come -platform NOME,\n"
           "-style NOME, -qwindowgeometry LxA+X+Y e -reverse.\n"
#else
           "Valgono anche le opzioni di ogni programma Qt, come -platform NOME,\n"
           "-style NOME, -qwindowgeometry LxA+X+Y, -reverse e -display SCHERMO.\n"
#endif
           "\n"
           "Si gioca con il mouse o con la tastiera: 1, 2, 3 oppure F, S, C giocano\n"
           "forbice, sasso e carta; Invio o la barra spaziatrice premono \"Inizia Partita!\".\n"
           "Il gioco si apre a tutto schermo e si chiude con un clic sul riquadro \"Esc\"\n"
           "in alto a destra; il tasto Esc non lo chiude. Ciò che Velbrano impara è\n"
#ifdef _WIN32
           "salvato in %APPDATA%\\Velbrano (C:\\Users\\NOME\\AppData\\Roaming\\Velbrano),\n"
           "dove il primo avvio copia la cartella del gioco.\n";
#else
           "salvato in $XDG_DATA_HOME/Velbrano, o in ~/.local/share/Velbrano.\n";
#endif
}

std::string VersionText()
{
    return "Velbrano " VELBRANO_VERSION "\n";
}

int AnswerCommandLine(int argc, char* argv[])
{
    // std::min keeps the range empty when argc is 0, where there is no program name to skip.
    const std::vector<std::string_view> args(argv + std::min(argc, 1), argv + argc);
    const CommandLine line = ParseCommandLine(args);
    switch (line.action) {
    case CommandLine::Action::Play:
        return -1;
    case CommandLine::Action::Help:
        Answer(HelpText(), AnswerKind::Text);
        return 0;
    case CommandLine::Action::Version:
        Answer(VersionText(), AnswerKind::Text);
        return 0;
    case CommandLine::Action::Error:
        Answer("velbrano: " + line.error + "\n", AnswerKind::Error);
        return 2;
    }
    // Reached only if action holds a value outside the four listed, and then the game plays.
    return -1;
}

} // namespace velbrano
