// The "To Do" panel.
#include "ToDoFrame.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vorlane::demo {

// Builds the placeholder panel, whose layout and label are children of it and so are deleted with
// it, without freeing by hand.
TToDoFrameVo::TToDoFrameVo(const QString& FrameClassName, QWidget* Parent) : QWidget(Parent)
{
    setObjectName(FrameClassName);
    auto* layout = new QVBoxLayout(this);
    auto* caption = new QLabel(QStringLiteral("To Do"), this);
    caption->setAlignment(Qt::AlignCenter);
    layout->addWidget(caption);
}

} // namespace vorlane::demo
