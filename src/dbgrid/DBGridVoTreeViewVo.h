// Tree view of a tree-mode memory table in the data grid's first visible column: the
// per-level indent arithmetic, which lines and glyph a row's node shows, the
// painter of those elements, and the click that expands or collapses a node.
// Invariants: every level slot is SlotWidth pixels; the node answers are read once per painted
// row through IMemTableVo (each question walks at most the node's depth), never by scanning rows.
#pragma once

#include <QRect>
#include <Qt>
#include <functional>
#include <vector>

class QPainter;
class QColor;
class QStyle;

namespace vorlane {

class IMemTableVo;

constexpr int TreeSlotWidth = 18;

//! Width of the tree area of a row at Level (top nodes are level 1; never negative).
int CellTreeElementsAreaWidth(int Level);
//! Where the first column's content starts: tree area, grouping indent, detail-panel sign.
int TreeCellContentStart(int Level, int GroupIndent, bool DetailPanelActive);

//! What the memory table answers for one row's node.
struct TTreeNodeAnswersVo
{
    int Level = 0;
    bool HasChildren = false;
    bool Expanded = false;
    bool HasPriorSibling = false;             // own node
    bool HasNextSibling = false;              // own node
    std::vector<bool> AncestorHasNextSibling; // index i-1 for ancestor level i = 1 .. Level-1
};

//! Reads the answers for the row the memory table's instant read currently points at.
TTreeNodeAnswersVo QueryTreeNodeAnswers(IMemTableVo& Table);

//! One of the elements in the node's own slot.
enum class TTreeNodeMarkVo { None, Collapsed, Expanded, Branch };
struct TTreeNodeElementVo
{
    TTreeNodeMarkVo Mark = TTreeNodeMarkVo::None;
    bool LineUp = false;
    bool LineDown = false;
};
TTreeNodeElementVo TreeNodeElement(const TTreeNodeAnswersVo& Node, bool ShowTreeLines);

//! Paints the tree area of a row into Cell (its left edge is the first column's left edge).
//! With ThemedStyle the glyphs are the style's branch indicators, else the classic boxed +/-.
void PaintTreeArea(QPainter& Painter, const QRect& Cell, const TTreeNodeAnswersVo& Node, bool ShowTreeLines,
                   const QColor& LineColor, bool RightToLeft = false, const QStyle* ThemedStyle = nullptr);
//! An expand / collapse glyph centred in an 18-pixel square (also the detail-panel sign).
void PaintTreeGlyph(QPainter& Painter, const QRect& Slot, bool Expanded, const QColor& LineColor,
                    const QStyle* ThemedStyle = nullptr);

enum class TTreeHitVo { Outside, TreeArea, NodeSlot };
//! X relative to the first column's left edge (already mirrored for right-to-left).
TTreeHitVo TreeHitTest(int X, int Level);

enum class TTreeNodeKeyActionVo { None, Toggle, Expand, Collapse };
//! Keypad "*", "+", "-" without Ctrl on the current node.
TTreeNodeKeyActionVo TreeNodeKeyAction(int Key, Qt::KeyboardModifiers Modifiers);

//! Dataset operations a tree click needs around the node change.
struct TTreeClickDatasetVo
{
    std::function<void()> PostEdits; // posts pending edits, may throw
    std::function<void()> CheckBrowseMode;
    std::function<void()> DisableControls;
    std::function<void()> EnableControls;
};
//! Toggles the node of view row RowNum (0-based); answers the 1-based row of the cursor
//! afterwards, or -1 when there is no such row (nothing moves). EnableControls runs on every
//! path once DisableControls ran, exceptions included.
int ToggleTreeNode(IMemTableVo& Table, int RowNum, bool CurrentlyExpanded, const TTreeClickDatasetVo& Dataset);

} // namespace vorlane
