// The common layout of the demonstration frames.
#include "DemoFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyle>

#include "ShowcaseColors.h"

namespace vorlane::demo {

namespace {

//! The title panel: the gradient behind an icon and the title.
class TTitlePanelVo : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Lays out a demonstration frame as a painted title panel of fixed height over a client area
    // that takes the rest. The constructor installs the layouts that ClientLayout and AddToolRow
    // rely on, so derived frames can add controls as soon as the base constructor has run. Widgets
    // get a parent as they are made, which leaves their deletion to Qt.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        FillFrameTopPanel(painter, rect(), palette());
    }
};

} // namespace

TDemoFrameVo::TDemoFrameVo(TForm1* Form, const QString& Title, QWidget* Parent) : QWidget(Parent), FForm(Form)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    FTitlePanel = new TTitlePanelVo(this);
    FTitlePanel->setObjectName(QStringLiteral("TitlePanel"));
    FTitlePanel->setFixedHeight(TitlePanelHeight);
    auto* titleLayout = new QHBoxLayout(FTitlePanel);
    titleLayout->setContentsMargins(8, 0, 8, 0);
    auto* icon = new QLabel(FTitlePanel);
    icon->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(24, 24));
    titleLayout->addWidget(icon);
    FTitleLabel = new QLabel(Title, FTitlePanel);
    FTitleLabel->setObjectName(QStringLiteral("TitleLabel"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(11);
    font.setBold(true);
    FTitleLabel->setFont(font);
    // Starts from the label's own palette so that only the text colour changes.
    QPalette navy = FTitleLabel->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 0x80));
    FTitleLabel->setPalette(navy);
    titleLayout->addWidget(FTitleLabel, 1);
    layout->addWidget(FTitlePanel);

    FClientArea = new QWidget(this);
    auto* client = new QVBoxLayout(FClientArea);
    client->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(FClientArea, 1);
}

// The cast holds because the constructor gives FClientArea a QVBoxLayout; installing another kind
// of layout there would break it.
QVBoxLayout* TDemoFrameVo::ClientLayout() const
{
    return static_cast<QVBoxLayout*>(FClientArea->layout());
}

// Rows are appended in call order, so a row has to be added before the frame's main content to
// stand above it. The row's layout must stay a QHBoxLayout, since TDataSetTextFrameVo casts to
// that type.
QWidget* TDemoFrameVo::AddToolRow()
{
    auto* row = new QWidget(FClientArea);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    ClientLayout()->addWidget(row);
    return row;
}

} // namespace vorlane::demo
