/*
 * Reads a batch command line with one QCommandLineParser that knows help, version, every command's
 * option and every further option, each added once. parse resets its state, reads the arguments,
 * lets help or version win over any mistake, and picks the first command option given. It then
 * refuses any option that does not belong to that command, as well as any repeat. Mistakes are
 * turned into a message for the user, and the chosen command is kept for the caller.
 */
#include "core/making/BatchParser.h"

#include <algorithm>

namespace {

const QCommandLineOption helpOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
const QCommandLineOption versionOption(QStringLiteral("version"));

bool names(const QCommandLineOption &option, const QString &name)
{
    return option.names().contains(name);
}

// The argument as typed that holds the unknown option `name` ("--frobnicate",
// "-x" or a word of single letters such as "-layer").
QString typedOption(const QStringList &arguments, const QString &name)
{
    // Arguments after "--" are positional, so they are not searched.
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (argument.startsWith(QLatin1String("--"))) {
            // Drops any "=value" so that "--layer=x" is compared as "--layer".
            const QString typed = argument.section(QLatin1Char('='), 0, 0);
            if (typed.mid(2) == name)
                return typed;
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1 && argument.mid(1).contains(name)) {
            return argument;
        }
    }
    // Without a typed match, the usual spelling is rebuilt: one dash for a single letter, two
    // otherwise.
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

BatchParser::BatchParser(const std::vector<BatchCommand> &commands)
    : commands_(commands)
{
    known_ << helpOption << versionOption;
    for (const BatchCommand &command : commands_) {
        // Each command is itself an option, taking the value its valueName names, such as --export
        // OUT.
        known_ << QCommandLineOption(command.name, QString(), command.valueName);
        for (const QCommandLineOption &option : command.options) {
            // Options several commands share (--diameter) are known once.
            if (std::none_of(known_.begin(), known_.end(), [&](const QCommandLineOption &o) {
                    // Options are matched by first name only.
                    return names(o, option.names().constFirst());
                }))
                known_ << option;
        }
    }
    parser_.addOptions(known_);
}

BatchParser::Request BatchParser::mistake(const QString &message)
{
    mistake_ = message;
    return Request::Mistake;
}

// An option takes a value when it has a value name.
bool BatchParser::takesValue(const QString &name) const
{
    return std::any_of(known_.begin(), known_.end(), [&](const QCommandLineOption &option) {
        return names(option, name) && !option.valueName().isEmpty();
    });
}

// Unknown options are checked first, then a value given to a flag with "=", then a value missing
// at the end; Qt's own error text comes last.
QString BatchParser::parseFailure(const QStringList &arguments) const
{
    const QStringList unknown = parser_.unknownOptionNames();
    if (!unknown.isEmpty())
        return QStringLiteral("unknown option %1 (see orbiscribe --help)").arg(typedOption(arguments, unknown.first()));
    for (const QString &argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        const QString name = argument.section(QLatin1Char('='), 0, 0).mid(2);
        if (argument.startsWith(QLatin1String("--")) && argument.contains(QLatin1Char('=')) && !takesValue(name))
            return QStringLiteral("--%1 takes no value").arg(name);
    }
    // The parser takes whatever follows an option that needs a value, so
    // only the last argument can lack one.
    if (!arguments.isEmpty() && arguments.last().startsWith(QLatin1Char('-')))
        return QStringLiteral("%1 needs a value").arg(arguments.last());
    return parser_.errorText();
}

BatchParser::Request BatchParser::parse(const QStringList &arguments)
{
    // Clears the previous result so that a failed parse leaves no command behind.
    command_ = nullptr;
    mistake_.clear();
    // QCommandLineParser treats the first entry as the program's name, so one is put in front.
    const bool parsed = parser_.parse(QStringList{QStringLiteral("orbiscribe")} + arguments);
    // Asked for anywhere, help and the version win over any mistake.
    if (parser_.isSet(helpOption))
        return Request::Help;
    if (parser_.isSet(versionOption))
        return Request::Version;
    if (!parsed)
        return mistake(parseFailure(arguments));

    // Names come in the order typed, so the first command option wins. In "--export a --arrange
    // b", export is chosen and --arrange then fails as not belonging.
    const QStringList found = parser_.optionNames();
    for (const QString &name : found) {
        const auto command = std::find_if(commands_.begin(), commands_.end(),
                                          [&](const BatchCommand &c) { return c.name == name; });
        if (command != commands_.end()) {
            command_ = &*command;
            break;
        }
    }
    if (!command_) {
        QStringList commandNames;
        for (const BatchCommand &command : commands_)
            commandNames << QStringLiteral("--") + command.name;
        return mistake(QStringLiteral("no command given: use %1 (see orbiscribe --help)")
                           .arg(commandNames.join(QStringLiteral(", "))));
    }
    // Every option found must be the command itself or one of its own options, and a name
    // appearing more than once in the list counts as a repeat.
    for (const QString &name : found) {
        const bool belongs = name == command_->name
                             || std::any_of(command_->options.begin(), command_->options.end(),
                                            [&](const QCommandLineOption &option) { return names(option, name); });
        if (!belongs)
            return mistake(QStringLiteral("--%1 does not go with --%2 (see orbiscribe --help)").arg(name, command_->name));
        if (found.count(name) > 1)
            return mistake(QStringLiteral("--%1 is given more than once").arg(name));
    }
    return Request::Command;
}
