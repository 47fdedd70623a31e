#pragma once
// TStrings / TStringList: the platform's list of strings with an object pointer per string.
// TStrings is the abstract interface (controls can back it with their own storage); TStringList
// keeps a QStringList and a parallel list of object pointers that never disagree in length.
// Objects are not owned. A sorted list keeps its strings in CompareStrings order at all times
// (Insert and SetStrings are refused on it); BeginUpdate/EndUpdate nest and the outermost
// EndUpdate fires OnChange once. The list is streamed as its published "Strings" property.
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/core/Persistent.h"

namespace vorlane {

class TStream;

enum TDuplicates : int { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent
{
    Q_OBJECT
    Q_PROPERTY(QStringList Strings READ ToStringList WRITE SetStringList)

public:
    explicit TStrings(QObject* Parent = nullptr);
    ~TStrings() override;

    // ---- the storage a subclass provides ----
    virtual int Count() const = 0;
    virtual QString Get(int Index) const = 0;
    virtual void Put(int Index, const QString& S);
    virtual void* GetObject(int Index) const;
    virtual void PutObject(int Index, void* AObject);
    virtual void Insert(int Index, const QString& S) = 0;
    virtual void Delete(int Index) = 0;
    virtual void Clear() = 0;

    // ---- strings and objects ----
    QString Strings(int Index) const { return Get(Index); }
    void SetStrings(int Index, const QString& S) { Put(Index, S); }
    void* Objects(int Index) const { return GetObject(Index); }
    void SetObjects(int Index, void* AObject) { PutObject(Index, AObject); }
    template <typename T>
    T* ObjectAs(int Index) const
    {
        return static_cast<T*>(GetObject(Index));
    }

    virtual int Add(const QString& S);
    int AddObject(const QString& S, void* AObject);
    void InsertObject(int Index, const QString& S, void* AObject);
    void Append(const QString& S) { Add(S); }
    void AddStrings(const TStrings* Strings);
    void AddStrings(const QStringList& Strings);
    virtual void Exchange(int Index1, int Index2);
    virtual void Move(int CurIndex, int NewIndex);
    void Assign(const TPersistent* Source) override;
    bool Equals(const TStrings* Strings) const;

    // ---- searching ----
    virtual int IndexOf(const QString& S) const;
    int IndexOfName(const QString& Name) const;
    int IndexOfObject(const void* AObject) const;
    //! Compares two strings the way the list searches (ignoring case unless a subclass says
    //! otherwise).
    virtual int CompareStrings(const QString& S1, const QString& S2) const;

    // ---- name=value pairs ----
    QString Names(int Index) const;
    QString Values(const QString& Name) const;
    //! An empty value deletes the pair.
    void SetValues(const QString& Name, const QString& Value);
    QString ValueFromIndex(int Index) const;
    void SetValueFromIndex(int Index, const QString& Value);
    QChar NameValueSeparator() const { return FNameValueSeparator; }
    void SetNameValueSeparator(QChar Value) { FNameValueSeparator = Value; }

    // ---- whole-list texts ----
    //! Every string followed by LineBreak (the last one too unless TrailingLineBreak is off).
    QString Text() const;
    //! Splits at CR LF, LF or CR.
    virtual void SetText(const QString& Value);
    QString LineBreak() const { return FLineBreak; }
    void SetLineBreak(const QString& Value) { FLineBreak = Value; }
    bool TrailingLineBreak() const { return FTrailingLineBreak; }
    void SetTrailingLineBreak(bool Value) { FTrailingLineBreak = Value; }
    //! Strings separated by ','; those with blanks, commas or quotes in double quotes.
    QString CommaText() const;
    void SetCommaText(const QString& Value);
    QString DelimitedText() const;
    void SetDelimitedText(const QString& Value);
    QChar Delimiter() const { return FDelimiter; }
    void SetDelimiter(QChar Value) { FDelimiter = Value; }
    QChar QuoteChar() const { return FQuoteChar; }
    void SetQuoteChar(QChar Value) { FQuoteChar = Value; }
    //! When on, only the delimiter separates (blanks are kept inside strings).
    bool StrictDelimiter() const { return FStrictDelimiter; }
    void SetStrictDelimiter(bool Value) { FStrictDelimiter = Value; }

    QStringList ToStringList() const;
    void SetStringList(const QStringList& Value);

    // ---- updates ----
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // ---- files ----
    //! Reads from the position to the end: UTF-8 or UTF-16 by byte-order mark, else UTF-8,
    //! or Latin-1 for bytes that are not valid UTF-8.
    void LoadFromStream(TStream* Stream);
    void LoadFromFile(const QString& FileName);
    void SaveToStream(TStream* Stream, bool WriteBOM = false) const;
    //! Through a temporary file, so a failed save keeps the old file.
    void SaveToFile(const QString& FileName, bool WriteBOM = false) const;

protected:
    //! Called with true by the outermost BeginUpdate and with false by the outermost EndUpdate.
    virtual void SetUpdateState(bool Updating);
    [[noreturn]] void Error(const QString& Msg, int Data) const;
    QString DelimitedTextWith(QChar Delimiter, QChar Quote, bool Strict) const;
    void SetDelimitedTextWith(const QString& Value, QChar Delimiter, QChar Quote, bool Strict);

private:
    QString FLineBreak = QStringLiteral("\n");
    QChar FNameValueSeparator = QLatin1Char('=');
    QChar FDelimiter = QLatin1Char(',');
    QChar FQuoteChar = QLatin1Char('"');
    bool FStrictDelimiter = false;
    bool FTrailingLineBreak = true;
    int FUpdateCount = 0;
};

class TStringList : public TStrings
{
    Q_OBJECT

public:
    explicit TStringList(QObject* Parent = nullptr);
    ~TStringList() override;

    int Count() const override { return int(FList.size()); }
    QString Get(int Index) const override;
    void Put(int Index, const QString& S) override;
    void* GetObject(int Index) const override;
    void PutObject(int Index, void* AObject) override;
    //! Raises EStringListError "Operation not allowed on sorted list" when Sorted.
    void Insert(int Index, const QString& S) override;
    void Delete(int Index) override;
    void Clear() override;
    //! On a sorted list the string goes to its place; Duplicates decides about equal strings
    //! ("String list does not allow duplicates" for dupError).
    int Add(const QString& S) override;
    void Exchange(int Index1, int Index2) override;
    int IndexOf(const QString& S) const override;
    int CompareStrings(const QString& S1, const QString& S2) const override;

    //! Binary search of a sorted list: true when found; Index is the match (the first of equal
    //! strings) or where S would go.
    bool Find(const QString& S, int& Index) const;
    virtual void Sort();
    void CustomSort(const std::function<int(const TStringList* List, int Index1, int Index2)>& Compare);

    bool Sorted() const { return FSorted; }
    void SetSorted(bool Value);
    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates Value) { FDuplicates = Value; }
    bool CaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool Value);

    std::function<void(QObject* Sender)> OnChange;
    std::function<void(QObject* Sender)> OnChanging;

protected:
    void SetUpdateState(bool Updating) override;
    virtual void Changed();
    virtual void Changing();

private:
    void CheckIndex(int Index, bool AllowCount = false) const;
    void InsertItem(int Index, const QString& S, void* AObject);
    void SortItems(const std::function<bool(int, int)>& Less);

    QStringList FList;
    QList<void*> FObjects;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupIgnore;
};

} // namespace vorlane
