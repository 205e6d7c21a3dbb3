#pragma once

#include "core/making/BatchCommand.h"

#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <vector>

// Reads the arguments of a batch run (after the program's name) with
// QCommandLineParser: --help, --version, or one command of the table with its
// own options, each given at most once. Anything else is a usage mistake,
// worded as one line.
class BatchParser
{
public:
    enum class Request { Help, Version, Command, Mistake };

    explicit BatchParser(const std::vector<BatchCommand> &commands);

    Request parse(const QStringList &arguments);

    // After Request::Command: the command and what it was given.
    const BatchCommand &command() const { return *command_; }
    const QCommandLineParser &arguments() const { return parser_; }
    // After Request::Mistake: what is wrong, without the program's name.
    const QString &mistake() const { return mistake_; }

private:
    Request mistake(const QString &message);
    QString parseFailure(const QStringList &arguments) const;
    bool takesValue(const QString &name) const;

    const std::vector<BatchCommand> &commands_;
    QCommandLineParser parser_;
    QList<QCommandLineOption> known_;
    const BatchCommand *command_ = nullptr;
    QString mistake_;
};
