#pragma once
/*
 * Frame classes by name. A catalogue entry names its frame class; the registry answers how to
 * make one. TFrameClassVo is the value a catalogue row keeps in "RefFrameClass": the class name
 * and its factory, or no factory for a class that is not built yet (the form then shows a plain
 * "To Do" panel for that entry). Later frames are added with Register.
 */
#include <QHash>
#include <QObject>
#include <QString>
#include <functional>

class QWidget;

namespace vorlane::demo {

class TForm1;

//! Makes a frame for Form as a child of Parent.
using TFrameFactoryVo = std::function<QWidget*(TForm1* Form, QWidget* Parent)>;

class TFrameRegistryVo
{
public:
    void Register(const QString& ClassName, TFrameFactoryVo Factory);
    //! Empty when the class is not registered.
    TFrameFactoryVo Factory(const QString& ClassName) const;
    bool Contains(const QString& ClassName) const { return FFactories.contains(ClassName); }

    //! The frames this library builds.
    static TFrameRegistryVo ShowcaseFrames();

private:
    QHash<QString, TFrameFactoryVo> FFactories;
};

//! A frame class as a catalogue row refers to it.
class TFrameClassVo : public QObject
{
    Q_OBJECT

public:
    TFrameClassVo(const QString& ClassName, TFrameFactoryVo Factory, QObject* Parent);

    const QString& ClassName() const { return FClassName; }
    //! Whether the class is built (else the entry shows the "To Do" panel).
    bool IsBuilt() const { return bool(FFactory); }
    //! A new frame, or the "To Do" panel for a class that is not built.
    QWidget* CreateFrame(TForm1* Form, QWidget* Parent) const;

private:
    QString FClassName;
    TFrameFactoryVo FFactory;
};

} // namespace vorlane::demo
