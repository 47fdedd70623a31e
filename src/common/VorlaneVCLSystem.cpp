// VorlaneVCL, system queries and the cursor registry. The registry maps the indexes controls
// store as their cursor to loaded cursors; an index without an entry still has the default
// cursor and is free. It is touched from the GUI thread only, like the cursors themselves.
#include "common/VorlaneVCL.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QLocale>
#include <QPixmap>
#include <map>

namespace vorlane {
namespace {

struct CursorTable
{
    std::map<int, QCursor> Cursors;
    //! No index below this one is free, so the search for a free index starts here.
    int FirstMaybeFree = 1;
};

CursorTable& CursorRegistry()
{
    static CursorTable table;
    return table;
}

QStringList CursorCandidates(const QString& name)
{
    if (name.startsWith(u':') || QFileInfo(name).isAbsolute())
        return {name};
    const QString base = QStringLiteral(":/cursors/") + name;
    return {base, base + QStringLiteral(".png"), base + QStringLiteral(".cur")};
}

// A hot spot can travel in the image's text keys; without one the cursor's centre is used.
int HotSpotKey(const QImage& image, const char* key)
{
    bool ok = false;
    const int v = image.text(QLatin1String(key)).toInt(&ok);
    return ok && v >= 0 ? v : -1;
}

bool LoadCursorImage(const QString& name, QCursor& cursor)
{
    if (name.isEmpty())
        return false;
    for (const QString& path : CursorCandidates(name)) {
        QImageReader reader(path);
        const QImage image = reader.read();
        if (image.isNull())
            continue;
        const int hx = HotSpotKey(image, "HotSpotX");
        const int hy = HotSpotKey(image, "HotSpotY");
        cursor = QCursor(QPixmap::fromImage(image), hx < image.width() ? hx : -1, hy < image.height() ? hy : -1);
        return true;
    }
    return false;
}

} // namespace

int GetFirstDayOfWeekVo()
{
    // Qt counts Monday = 1 … Sunday = 7.
    return int(QLocale().firstDayOfWeek()) - 1;
}

void SetWindowDropShadowVo(QWidget* Window, bool DropShadow)
{
    if (!Window)
        return;
    Window->setWindowFlag(Qt::NoDropShadowWindowHint, !DropShadow);
}

QRect GetClientRectVo(const QWidget* Control)
{
    if (!Control)
        return {};
    return QRect(QPoint(0, 0), Control->size()).marginsRemoved(Control->contentsMargins());
}

void OutputDebugStringVo(const QString& Text)
{
    qDebug().noquote() << Text;
}

int LoadRegisterCursorVo(const QString& ResourceName)
{
    QCursor cursor;
    if (!LoadCursorImage(ResourceName, cursor))
        throw Exception(QStringLiteral("Cannot load cursor resource"));
    return RegisterCursorVo(cursor, ResourceName);
}

int RegisterCursorVo(const QCursor& Cursor, const QString& Name)
{
    CursorTable& table = CursorRegistry();
    int index = table.FirstMaybeFree;
    for (auto it = table.Cursors.lower_bound(index); it != table.Cursors.end() && it->first == index; ++it)
        ++index;
    table.FirstMaybeFree = index;
    if (index > MaxRegisteredCursorIndexVo)
        throw Exception(QStringLiteral("LoadRegisterCursorVo could not register cursor - \"") + Name + u'"');
    table.Cursors.emplace(index, Cursor);
    table.FirstMaybeFree = index + 1;
    return index;
}

void UnregisterCursorVo(int Index)
{
    CursorTable& table = CursorRegistry();
    if (table.Cursors.erase(Index) != 0)
        table.FirstMaybeFree = std::min(table.FirstMaybeFree, Index);
}

bool IsCursorRegisteredVo(int Index)
{
    return CursorRegistry().Cursors.count(Index) != 0;
}

QCursor GetRegisteredCursorVo(int Index)
{
    const auto& cursors = CursorRegistry().Cursors;
    const auto it = cursors.find(Index);
    return it == cursors.end() ? QCursor(Qt::ArrowCursor) : it->second;
}

} // namespace vorlane
