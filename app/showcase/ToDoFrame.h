#pragma once
/*
 * The panel a catalogue entry shows while its frame class is not built: the caption "To Do"
 * centred, the class name kept as the object name.
 */
#include <QWidget>

namespace vorlane::demo {

class TToDoFrameVo : public QWidget
{
    Q_OBJECT

public:
    TToDoFrameVo(const QString& FrameClassName, QWidget* Parent);
};

} // namespace vorlane::demo
