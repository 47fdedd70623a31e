/*
 * Gives the library's errors one root that carries a QString message, so that a handler for
 * Exception receives them all, while the narrower classes let a caller pick out one kind. A throw
 * site builds an object from finished text or through CreateFmt. Whoever catches it reads
 * Message() and ClassName(), or what() where only std::exception is known. The derived classes add
 * no data: they differ in type and reported name alone.
 */
#pragma once
// The exception hierarchy of the library. Every error carries a literal English message;
// cancelling is EAbort, which error reporting stays silent about.
#include <QByteArray>
#include <QString>
#include <exception>

#include "platform/core/Format.h"

namespace vorlane {

// Catch it by reference: a copy into a plain Exception loses the derived class, and ClassName()
// then answers "Exception". EAbort derives from it as well, so a handler for Exception also
// receives a cancel.
class Exception : public std::exception
{
public:
    // Explicit, so a QString never turns into an exception by an implicit conversion.
    explicit Exception(QString message) : FMessage(std::move(message)) { }
    template <typename... Args>
    static Exception CreateFmt(const QString& fmt, const Args&... args)
    {
        // Returns a plain Exception. Each class made by the macro hides this with a CreateFmt of
        // its own type, so `throw EBcdException::CreateFmt(...)` throws an EBcdException and not
        // its base.
        return Exception(Format(fmt, args...));
    }

    // The reference lives only as long as the exception; copy the text to keep it after the catch
    // block.
    const QString& Message() const noexcept { return FMessage; }
    void SetMessage(const QString& message)
    {
        // The byte form must go together with the text it belongs to, or the two could disagree.
        // Pointers into the old bytes end here.
        FMessage = message;
        FUtf8.clear();
    }
    //! The class name as the platform reports it ("EConvertError"), for error boxes and logs.
    virtual const char* ClassName() const noexcept { return "Exception"; }
    const char* what() const noexcept override;

private:
    QString FMessage;
    // Holds the message as bytes inside the object, because a `const char*` needs storage that
    // outlives the call. Mutable, so that const members can write it.
    mutable QByteArray FUtf8;
};

// Declares an exception class with the platform's name, deriving from Base.
#define VORLANE_DECLARE_EXCEPTION(Name, Base)                                                                          \
    class Name : public Base                                                                                           \
    {                                                                                                                  \
    public:                                                                                                            \
        using Base::Base;                                                                                              \
        template <typename... Args>                                                                                    \
        static Name CreateFmt(const QString& fmt, const Args&... args)                                                 \
        {                                                                                                              \
            return Name(::vorlane::Format(fmt, args...));                                                              \
        }                                                                                                              \
        const char* ClassName() const noexcept override { return #Name; }                                              \
    };

// A base must be declared before the classes that use it, as EMathError is before EZeroDivide. In
// a chain of catch blocks the order is the reverse: the derived class comes first, or the base
// takes its errors.
VORLANE_DECLARE_EXCEPTION(EAbort, Exception)
VORLANE_DECLARE_EXCEPTION(EConvertError, Exception)
VORLANE_DECLARE_EXCEPTION(EVariantError, Exception)
VORLANE_DECLARE_EXCEPTION(EMathError, Exception)
VORLANE_DECLARE_EXCEPTION(EZeroDivide, EMathError)
VORLANE_DECLARE_EXCEPTION(EOverflow, EMathError)
VORLANE_DECLARE_EXCEPTION(EBcdException, Exception)
VORLANE_DECLARE_EXCEPTION(EBcdOverflowException, EBcdException)
VORLANE_DECLARE_EXCEPTION(EListError, Exception)
VORLANE_DECLARE_EXCEPTION(EStringListError, Exception)
VORLANE_DECLARE_EXCEPTION(EInvalidOperation, Exception)
VORLANE_DECLARE_EXCEPTION(EInvalidPointer, Exception)
VORLANE_DECLARE_EXCEPTION(EInvalidCast, Exception)
VORLANE_DECLARE_EXCEPTION(EOutOfMemory, Exception)
VORLANE_DECLARE_EXCEPTION(EStreamError, Exception)
VORLANE_DECLARE_EXCEPTION(EFCreateError, EStreamError)
VORLANE_DECLARE_EXCEPTION(EFOpenError, EStreamError)
VORLANE_DECLARE_EXCEPTION(EFilerError, EStreamError)
VORLANE_DECLARE_EXCEPTION(EReadError, EFilerError)
VORLANE_DECLARE_EXCEPTION(EWriteError, EFilerError)
VORLANE_DECLARE_EXCEPTION(EClassNotFound, EFilerError)
VORLANE_DECLARE_EXCEPTION(EParserError, Exception)
VORLANE_DECLARE_EXCEPTION(EComponentError, Exception)
VORLANE_DECLARE_EXCEPTION(EPropertyError, Exception)
VORLANE_DECLARE_EXCEPTION(EDatabaseError, Exception)
VORLANE_DECLARE_EXCEPTION(EInvalidGraphic, Exception)
VORLANE_DECLARE_EXCEPTION(EInvalidGraphicOperation, Exception)
VORLANE_DECLARE_EXCEPTION(EAssertionFailed, Exception)
VORLANE_DECLARE_EXCEPTION(ENotSupportedException, Exception)
VORLANE_DECLARE_EXCEPTION(EArgumentException, Exception)

//! Raises EAbort: a silent cancel.
[[noreturn]] void Abort();

} // namespace vorlane
