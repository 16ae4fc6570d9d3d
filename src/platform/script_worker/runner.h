#pragma once

#include "platform/script/script_wire.h"

#include <QFile>

#include <map>
#include <memory>
#include <vector>

namespace kesta {

class Interpreter;
class Runner;

/// The worker's side of its link with the desk, and the interpreters that it holds for the desk's engines.
class Worker {
public:
    /// Reads the desk's frames from one file and answers on the other.
    Worker(int input, int output);
    ~Worker();

    /// Until the desk closes its end. A program that runs then is stopped, and what calls the desk is told it failed.
    void serve();
    /// Asks the desk, serving what it asks meanwhile, and gives what it answers. Throws an Error when it fails there,
    /// or Cancelled.
    wire::Reader ask(const QByteArray& frame);
    /// Sends what asks for no answer, with the next that is sent.
    void tell(const QByteArray& frame);

private:
    wire::Reader nextFrame();
    void serveOne(wire::Reader& asked);
    void write(const QByteArray& frame);
    /// Whether the desk has sent what is not read yet, or may have, within that time.
    bool inputWaiting(int milliseconds);

    QFile input_;
    QFile output_;
    std::map<quint32, std::unique_ptr<Runner>> runners_;
    std::vector<std::unique_ptr<Runner>> closed_;
    std::unique_ptr<Interpreter> spare_;
    /// What was told and not sent yet.
    QByteArray unsent_;
    /// Whether the desk has closed its end, or is gone: nothing more is sent, and no frame read.
    bool deskClosed_ = false;
};

} // namespace kesta
