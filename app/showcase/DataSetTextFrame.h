#pragma once
/*
 * TDataSetTextFrameVo: what the dataset text export and import frames share — the data table,
 * the field map kept in a memory table (dataset field, file field, position and length; one
 * row per field, empty for "every field"), the choice between delimited values and fixed
 * positions, and the encoding chosen by name. A frame copies the map into its exporter or
 * importer just before it runs.
 */
#include "DemoFrame.h"
#include "impexp/TextEncodingsVo.h"

class QComboBox;
class QRadioButton;

namespace vorlane {
class TDBGridVo;
class TFieldsMapCollectionVo;
class TMemTableVo;
enum TValueSeparationStyleVo : int;
} // namespace vorlane

namespace vorlane::demo {

class TDataSetTextFrameVo : public TDemoFrameVo
{
    Q_OBJECT

public:
    TMemTableVo* MemTableVo1() const { return FMemTableVo1; }
    TMemTableVo* mtFieldsMap() const { return FmtFieldsMap; }

    //! One map row per field of MemTableVo1, file names equal to the field names, fixed
    //! positions one after another by display width.
    void ResetFieldsMap();
    void ClearFieldsMap();
    TValueSeparationStyleVo SeparationStyle() const;
    void SetSeparationStyle(TValueSeparationStyleVo Value);
    TExportImportEncodingVo Encoding() const;
    //! Names of the encodings the combo lists, in its order.
    static const QStringList& EncodingNames();

protected:
    //! RunCaption names the button that runs the export or import (RunClicked).
    TDataSetTextFrameVo(TForm1* Form, const QString& Title, const QString& RunCaption, QWidget* Parent);
    virtual void RunClicked() = 0;
    //! Map rows into Map: FieldOfFile says which side of an item the file name is on.
    void CopyFieldsMap(TFieldsMapCollectionVo* Map) const;

private:
    void CreateFieldsMapTable();

    TMemTableVo* FMemTableVo1;
    TMemTableVo* FmtFieldsMap;
    QRadioButton* FDelimited;
    QRadioButton* FFixedSize;
    QComboBox* FEncoding;
};

} // namespace vorlane::demo
