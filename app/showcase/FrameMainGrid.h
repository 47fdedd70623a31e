#pragma once
/*
 * TfrMainGrid: the first frame — the vendors' parts with their ordered quantities in a data
 * grid with multi-line titles (vendor, part and item groups), number formats and a lookup of
 * the vendor's name. Its column titles follow the language.
 */
#include "DemoFrame.h"

namespace vorlane {
class TDBGridVo;
class TMemTableVo;
class TSQLQuery;
} // namespace vorlane

namespace vorlane::demo {

class TfrMainGrid : public TDemoFrameVo
{
    Q_OBJECT

public:
    TfrMainGrid(TForm1* Form, QWidget* Parent);

    TMemTableVo* mtQuery1() const { return FmtQuery1; }
    TSQLQuery* qrVendors() const { return FqrVendors; }
    TDBGridVo* DBGridVo1() const { return FDBGridVo1; }
    //! The title label and the column titles in the active language.
    void ApplyLanguageTexts();

protected:
    void changeEvent(QEvent* Event) override;

private:
    void CreateFields();

    TMemTableVo* FmtQuery1;
    TSQLQuery* FqrVendors;
    TDBGridVo* FDBGridVo1;
};

} // namespace vorlane::demo
