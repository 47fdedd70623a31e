#pragma once
/*
 * The vocabulary of the vertical grid: its option sets, the order of its rows, the kinds of
 * selection, the grouping of rows into categories, the search scopes, the kinds of node in the
 * category tree, and the confirmation the grid asks before it deletes a record.
 * Enumeration members keep their declaration order: option masks and streams rely on it.
 *
 * Three enumerations stand in for ones the data grid declares in its own library
 * (the cell fill style, the tree glyph style and the edit actions): they carry names of their
 * own so that both grids can be used in one program.
 */
#include "platform/core/TSet.h"

#include <QFont>
#include <QString>
#include <functional>

class QWidget;

namespace vorlane {

enum TDBVHGridOption : int {
    dgvhEditing,
    dgvhAlwaysShowEditor,
    dgvhLabelCol,
    dgvhRowResize,
    dgvhRowMove,
    dgvhColLines,
    dgvhRowLines,
    dgvhTabs,
    dgvhAlwaysShowSelection,
    dgvhConfirmDelete,
    dgvhCancelOnExit
};
using TDBVHGridOptions = TSet<TDBVHGridOption>;

enum TDBVHGridOptionVo : int {
    dgvhHighlightFocusVo,
    dgvhClearSelectionVo,
    dgvhEnterToNextRowVo,
    dgvhTabToNextRowVo,
    dgvhHotTrackVo,
    dgvhRowsIsTabControlsVo
};
using TDBVHGridOptionsVo = TSet<TDBVHGridOptionVo>;

enum TDBVertGridRowsSortOrderVo : int {
    vgsoByFieldRowIndexVo,
    vgsoByFieldRowCaptionAscVo,
    vgsoByFieldRowCaptionDescVo
};

enum TDBVertGridSelectionTypeVo : int { vgstRowsVo, vgstRectangleVo, vgstAllVo, vgstNonVo };
using TDBVertGridAllowedSelectionsVo = TSet<TDBVertGridSelectionTypeVo>;

enum TCategoryGroupingTypeVo : int { cgtFieldRowCategoryNameVo, cgtEmptyNotEmptyValueVo, cgtFieldDataTypeVo };

enum TDBVGCategoriesRowMoveOptionVo : int { crmoFieldRowMoveToOtherCategoryVo, crmoCategoryRowMove };
using TDBVGCategoriesRowMoveOptionsVo = TSet<TDBVGCategoriesRowMoveOptionVo>;

enum TDBVertGridSearchScopeVo : int { vgssDataColumnVo, vgssLabelColumnVo };
using TDBVertGridSearchScopesVo = TSet<TDBVertGridSearchScopeVo>;

//! How the data column aligns its values: as each row says (palNoSpecified), or all alike.
enum TPersistentAlignmentVo : int { palNoSpecified, palLeftJustifyVo, palRightJustifyVo, palCenterVo };

//! What a node of the category tree stands for.
enum TDBVertGridCategoryRowTypeVo : int { vgctFieldRowVo, vgctCategoryRowVo };

//! How the expand and collapse glyph of a category row is drawn.
enum TDBVertGridGlyphStyleVo : int { vgtgsDefaultVo, vgtgsClassicVo, vgtgsThemedVo, vgtgsExplorerThemedVo };

//! How the label column is filled.
enum TDBVertGridFillStyleVo : int { vgfsDefaultVo, vgfsThemedVo, vgfsSolidVo, vgfsGradientVo };

//! The edit actions the grid's keys run.
enum TDBVertGridEditActionVo : int { vgeaCutVo, vgeaCopyVo, vgeaPasteVo, vgeaDeleteVo, vgeaSelectAllVo };
using TDBVertGridEditActionsVo = TSet<TDBVertGridEditActionVo>;

//! Asks the user a yes/no question (OK and Cancel); true for OK. Tests put their own answer in.
using TVertGridConfirmationVo = std::function<bool(QWidget* Parent, const QString& Question)>;

//! The question asked before a record is deleted.
inline QString DeleteRecordQuestionVo()
{
    return QStringLiteral("Delete record?");
}
//! The caption of the category of rows without a category name.
inline QString NotAssignedCategoryTextVo()
{
    return QStringLiteral("(Not assigned)");
}

//! A font that follows its parent's font until it is set (the ParentFont rule).
class TParentedFontVo
{
public:
    QFont Get(const QFont& ParentFont) const { return FParent ? ParentFont : FFont; }
    void Set(const QFont& Value)
    {
        FFont = Value;
        FParent = false;
    }
    bool Parent() const { return FParent; }
    //! Leaving the parent keeps its font as the own one; false when nothing changed.
    bool SetParent(bool Value, const QFont& ParentFont)
    {
        if (FParent == Value)
            return false;
        if (!Value)
            FFont = ParentFont;
        FParent = Value;
        return true;
    }

private:
    QFont FFont;
    bool FParent = true;
};

//! Registers the member names of the enumerations above for streams (idempotent).
bool DBVertGridEnumNamesRegistered();

} // namespace vorlane
