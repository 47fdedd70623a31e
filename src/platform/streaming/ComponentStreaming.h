#pragma once
// Reading and writing whole components in one call, in either form.
// Reads refuse a stream that is neither form with EReadError "Invalid stream format" and
// follow TReader's rules: a failed read leaves the target as it was.
#include <QByteArray>
#include <QString>

#include "platform/streaming/Filer.h"

class QObject;

namespace vorlane {

class TStream;

enum TDfmFormat : int { dfBinary, dfText };

//! The binary form of Instance and everything below it at the stream's position.
void WriteComponent(TStream* Stream, QObject* Instance);
//! The text form.
void WriteComponentText(TStream* Stream, QObject* Instance);
void WriteComponentTo(TStream* Stream, QObject* Instance, TDfmFormat Format);
//! Reads one object of either form into Instance (as a form loads its stored state), or into
//! a new object of the stored class owned by Owner when Instance is null. Returns the object.
QObject* ReadComponent(TStream* Stream, QObject* Instance, QObject* Owner = nullptr);

QByteArray ComponentToBytes(QObject* Instance);
QString ComponentToString(QObject* Instance);
QObject* BytesToComponent(const QByteArray& Bytes, QObject* Instance, QObject* Owner = nullptr);
QObject* StringToComponent(const QString& Text, QObject* Instance, QObject* Owner = nullptr);

} // namespace vorlane
