#pragma once
/*
 * TDemoFrameVo: what every demonstration frame has — a title panel 36 pixels high at the top
 * (the form's title gradient, an icon and a bold navy title) and a client area below it that
 * the frame fills. A frame belongs to the main form that made it and may use its connection
 * providers.
 */
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace vorlane::demo {

class TForm1;

class TDemoFrameVo : public QWidget
{
    Q_OBJECT

public:
    static constexpr int TitlePanelHeight = 36;

    TDemoFrameVo(TForm1* Form, const QString& Title, QWidget* Parent);

    TForm1* Form() const { return FForm; }
    QWidget* TitlePanel() const { return FTitlePanel; }
    QLabel* TitleLabel() const { return FTitleLabel; }
    //! Where the frame puts its controls (a vertical layout).
    QWidget* ClientArea() const { return FClientArea; }
    QVBoxLayout* ClientLayout() const;
    //! A row of controls across the client area's top (buttons, options).
    QWidget* AddToolRow();

private:
    TForm1* FForm;
    QWidget* FTitlePanel;
    QLabel* FTitleLabel;
    QWidget* FClientArea;
};

} // namespace vorlane::demo
