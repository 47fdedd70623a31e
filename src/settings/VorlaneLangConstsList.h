#pragma once
// The library texts, one line each: the property name and its English text. This list is the
// only place a library text is declared; TVorlaneLanguageConsts expands it into its published
// properties, their defaults and the ordered list of names, so the three never disagree.
// Order matters: language files are written in this order and the texts keep their positions.
// The English texts are the library's own; keep placeholders (%s, %d) in every translation in
// the same order.

#define VORLANE_LIBRARY_TEXTS(X)                                                                                       \
    X(Language, "English")                                                                                             \
    X(ClearSelectedCells, "Clear selected cells?")                                                                     \
    X(InvalidTextFormat, "Invalid text format")                                                                        \
    X(InvalidVCLDBIFFormat, "Invalid VCLDBIF format")                                                                  \
    X(ErrorDuringInsertValue, "Error during insert value:")                                                            \
    X(IgnoreError, "Ignore error?")                                                                                    \
    X(TabularInformation, "Tabular information")                                                                       \
    X(PageOfPages, "Page %d of %d")                                                                                    \
    X(Preview, "Preview")                                                                                              \
    X(FieldNameNotFound, "Field name '%s' not found")                                                                  \
    X(FindDialogStringNotFoundMessage, "String \"%s\" not found.")                                                     \
    X(VisibleColumns, "Visible columns")                                                                               \
    X(Cut, "Cut")                                                                                                      \
    X(Copy, "Copy")                                                                                                    \
    X(Paste, "Paste")                                                                                                  \
    X(Delete, "Delete")                                                                                                \
    X(SelectAll, "Select All")                                                                                         \
    X(STFilterListItem_Empties, "(Empty)")                                                                             \
    X(STFilterListItem_NotEmpties, "(Not empty)")                                                                      \
    X(STFilterListItem_All, "(All)")                                                                                   \
    X(STFilterListItem_SelectAll, "(Select All)")                                                                      \
    X(STFilterListItem_ClearFilter, "(Clear filter)")                                                                  \
    X(STFilterListItem_ClearFilterInColumn, "(Clear column filter)")                                                   \
    X(STFilterListItem_SortingByAscend, "(Order by ascending)")                                                        \
    X(STFilterListItem_SortingByDescend, "(Order by descending)")                                                      \
    X(STFilterListItem_ApplyFilter, "(Apply filter)")                                                                  \
    X(STFilterListItem_CustomFilter, "(Custom...)")                                                                    \
    X(SimpFilter_equals, "equals")                                                                                     \
    X(SimpFilter_does_not_equal, "does not equal")                                                                     \
    X(SimpFilter_is_greate_than, "is greate than")                                                                     \
    X(SimpFilter_is_greate_than_or_equall_to, "is greate than or equall to")                                           \
    X(SimpFilter_is_less_than, "is less than")                                                                         \
    X(SimpFilter_is_less_than_or_equall_to, "is less than or equall to")                                               \
    X(SimpFilter_begins_with, "begins with")                                                                           \
    X(SimpFilter_does_not_begin_with, "does not begin with")                                                           \
    X(SimpFilter_ends_with, "ends with")                                                                               \
    X(SimpFilter_does_not_end_with, "does not end with")                                                               \
    X(SimpFilter_contains, "contains")                                                                                 \
    X(SimpFilter_does_not_contain, "does not contain")                                                                 \
    X(SimpFilter_like, "like")                                                                                         \
    X(SimpFilter_not_like, "not like")                                                                                 \
    X(SimpFilter_in_list, "in list")                                                                                   \
    X(SimpFilter_not_in_list, "not in list")                                                                           \
    X(SimpFilter_is_blank, "is blank")                                                                                 \
    X(SimpFilter_is_not_blank, "is not blank")                                                                         \
    X(GroupingPanelText, "Drag a column header here to group by that column")                                          \
    X(NoDataVo, "<No Records>")                                                                                        \
    X(QuoteIsAbsentVo, "Quote is absent: ")                                                                            \
    X(LeftBracketExpectedVo, "'(' expected: ")                                                                         \
    X(RightBracketExpectedVo, "')' expected: ")                                                                        \
    X(ErrorInExpressionVo, "Error in expression: ")                                                                    \
    X(UnexpectedExpressionBeforeNullVo, "Unexpected expression before Null: ")                                         \
    X(UnexpectedExpressionAfterOperatorVo, "Unexpected expression after operator: ")                                   \
    X(IncorrectExpressionVo, "Incorrect expression: ")                                                                 \
    X(UnexpectedANDorORVo, "Unexpected AND or OR: ")                                                                   \
    X(GridSelectionInfo_Sum, "Sum")                                                                                    \
    X(GridSelectionInfo_Cnt, "Count")                                                                                  \
    X(GridSelectionInfo_Evg, "Average")                                                                                \
    X(GridSelectionInfo_Min, "Min")                                                                                    \
    X(GridSelectionInfo_Max, "Max")                                                                                    \
    X(CellCountVo, "Cell count")                                                                                       \
    X(FirstRecordVo, "First record")                                                                                   \
    X(PriorRecordVo, "Prior record")                                                                                   \
    X(NextRecordVo, "Next record")                                                                                     \
    X(LastRecordVo, "Last record")                                                                                     \
    X(InsertRecordVo, "Insert record")                                                                                 \
    X(DeleteRecordVo, "Delete record")                                                                                 \
    X(EditRecordVo, "Edit record")                                                                                     \
    X(PostEditVo, "Post edit")                                                                                         \
    X(CancelEditVo, "Cancel edit")                                                                                     \
    X(ConfirmCaptionVo, "Confirm")                                                                                     \
    X(RefreshRecordVo, "Refresh data")                                                                                 \
    X(DeleteMultipleRecordsQuestionVo, "Delete %d selected records?")                                                  \
    X(DeleteAllRecordsQuestionVo, "Delete All records?")                                                               \
    X(DuplicateVarNameVo, "A Variable named '%s' already exists in the Collection")                                    \
    X(SearchPanelEditorPromptText, "Search...")                                                                        \
    X(UnsupportedFieldTypeVo, "Unsupported field type (%s) in field %s")                                               \
    X(SearchPanelApplyFilterVo, "Show records where the text is found")                                                \
    X(SearchPanelCancelFilterVo, "Cancel filter and clear the search text")                                            \
    X(SearchPanelFindNextVo, "Find next")                                                                              \
    X(SearchPanelFindPrevVo, "Find prev")                                                                              \
    X(SearchPanelOptionsVo, "Show find options")                                                                       \
    X(SortingByThisColumnIsNotPossibleVo, "Sorting by this column is not possible")                                    \
    X(GroupingByThisColumnIsNotPossibleVo, "Grouping by this column is not possible")                                  \
    X(FindItemNameAllVo, "<All>")                                                                                      \
    X(ElapsedTimeVo, "Elapsed time")                                                                                   \
    X(PivotDataBuildingInProgressVo, "Pivot data building is in progress...")                                          \
    X(PressESCToCancelVo, "Press ESC to cancel")                                                                       \
    X(GrandTotalVo, "Grand Total")                                                                                     \
    X(TotalVo, "Total")                                                                                                \
    X(PivotValueFieldDisplayNameVo, "(Value)")                                                                         \
    X(PivotRowsVo, "Rows")                                                                                             \
    X(PivotColumnsVo, "Columns")                                                                                       \
    X(PivotValuesVo, "Values")                                                                                         \
    X(PivotDataIsNotLoadedVo, "<Data is not loaded>")                                                                  \
    X(PivotSliceNonDisplayNameVo, "Non")                                                                               \
    X(PivotSliceYearDisplayNameVo, "Year")                                                                             \
    X(PivotSliceQuarterDisplayNameVo, "Quarter")                                                                       \
    X(PivotSliceMonthDisplayNameVo, "Month")                                                                           \
    X(PivotSliceWeekDisplayNameVo, "Week")                                                                             \
    X(PivotSliceDayDisplayNameVo, "Day")                                                                               \
    X(PivotSliceHourDisplayNameVo, "Hour")                                                                             \
    X(PivotSliceMinDisplayNameVo, "Min")                                                                               \
    X(PivotSliceSecDisplayNameVo, "Sec")                                                                               \
    X(PivotSliceMSecDisplayNameVo, "MSec")                                                                             \
    X(PivotSumFunctionNon, "None")                                                                                     \
    X(PivotSumFunctionSum, "Sum")                                                                                      \
    X(PivotSumFunctionCount, "Count")                                                                                  \
    X(PivotSumFunctiontAvg, "Avg")                                                                                     \
    X(PivotSumFunctionMax, "Max")                                                                                      \
    X(PivotSumFunctionMin, "Min")                                                                                      \
    X(PivotSumFunctionCountDistinct, "Count Distinct")                                                                 \
    X(PivotSumFunctionProduct, "Product")                                                                              \
    X(PivotSumFunctionStDev, "StDev")                                                                                  \
    X(PivotSumFunctionStDevp, "StDevp")                                                                                \
    X(PivotSumFunctionVar, "Var")                                                                                      \
    X(PivotSumFunctionVarp, "Varp")                                                                                    \
    X(PivotSumFunctionCustom, "Custom")                                                                                \
    X(PlannerResourceUnassignedVo, "Unassigned")                                                                       \
    X(PlannerNextEventVo, "Next event")                                                                                \
    X(PlannerPriorEventVo, "Prior event")                                                                              \
    X(PlannerDeletePlanItemVo, "Delete Event?")                                                                        \
    X(PlannerPeriodFromVo, "From")                                                                                     \
    X(PlannerPeriodToVo, "To")                                                                                         \
    X(PlannerWeekTextVo, "Week")                                                                                       \
    X(PlannerEndTimeBeforeStartTimeVo, "The EndTime is before the StartTime")                                          \
    X(OKButtonVo, "OK")                                                                                                \
    X(CancelButtonVo, "Cancel")                                                                                        \
    X(GridLoadingModeTextVo, "Loading...")                                                                             \
    X(SearchScopeVo, "Search Scope")                                                                                   \
    X(CurrentColumnVo, "Current Column")                                                                               \
    X(TheEntireGridVo, "The entire Grid")                                                                              \
    X(CaseSensitiveVo, "Case sensitive")                                                                               \
    X(WholeWordsVo, "Whole words")                                                                                     \
    X(BeginsWithVo, "Begins with")                                                                                     \
    X(CloseInBracketsVo, "(Close)")                                                                                    \
    X(LabelColumnVo, "Label column")                                                                                   \
    X(DataColumnVo, "Data column")                                                                                     \
    X(TodayVo, "Today")                                                                                                \
    X(PreviewForm_Caption, "Preview")                                                                                  \
    X(PreviewForm_Print_Hint, "Print")                                                                                 \
    X(PreviewForm_Print_Caption, "Print")                                                                              \
    X(PreviewForm_PrinterSetupDialog_Hint, "Printer setup")                                                            \
    X(PreviewForm_PrinterSetupDialog_Caption, "Printer setup")                                                         \
    X(PreviewForm_Scale_Hint, "Scale")                                                                                 \
    X(PreviewForm_Scale_Caption, "Scale")                                                                              \
    X(PreviewForm_PrevPage_Hint, "Previous page")                                                                      \
    X(PreviewForm_PrevPage_Caption, "Previous")                                                                        \
    X(PreviewForm_NextPage_Hint, "Next page")                                                                          \
    X(PreviewForm_NextPage_Caption, "Next")                                                                            \
    X(PreviewForm_Stop_Caption, "Stop")                                                                                \
    X(PreviewForm_Close_Hint, "Close preview")                                                                         \
    X(PreviewForm_Close_Caption, "Close")                                                                              \
    X(PreviewForm_MenuPageWidth, "Page Width")                                                                         \
    X(PreviewForm_MenuFullPage, "Whole Page")                                                                          \
    X(PrnDBGridVoSetupDialog_Caption, "Printer setup")                                                                 \
    X(PrnDBGridVoSetupDialog_Margins, " &Margins ")                                                                    \
    X(PrnDBGridVoSetupDialog_Top, "&Top")                                                                              \
    X(PrnDBGridVoSetupDialog_Bottom, "&Bottom")                                                                        \
    X(PrnDBGridVoSetupDialog_Left, "&Left")                                                                            \
    X(PrnDBGridVoSetupDialog_Right, "&Right")                                                                          \
    X(PrnDBGridVoSetupDialog_StretchLongLines, "&Stretch long lines")                                                  \
    X(PrnDBGridVoSetupDialog_PrinterSetup, "&Printer setup")                                                           \
    X(PrnDBGridVoSetupDialog_Colored, "&Colored")                                                                      \
    X(PrnDBGridVoSetupDialog_ScaleWholeGrid, "Scale whole &grid")                                                      \
    X(PrnDBGridVoSetupDialog_ChangeColumnWidths, "C&hange column widths")                                              \
    X(PrnDBGridVoSetupDialog_FitWidthToPage, "&Fits the width on one page")                                            \
    X(PrnDBGridVoSetupDialog_OptimalColWidths, "Optimal column &widths")                                               \
    X(PlannerItemForm_Caption, "Planner Item")                                                                         \
    X(PlannerItemForm_Item_Title, "Title:")                                                                            \
    X(PlannerItemForm_Item_StartTime, "Start time:")                                                                   \
    X(PlannerItemForm_Item_EndTime, "End time:")                                                                       \
    X(PlannerItemForm_AllDayCheck, "All day event")                                                                    \
    X(PlannerItemForm_Resource, "Resource:")                                                                           \
    X(PictureEditorDialog_Caption, "Picture Editor")                                                                   \
    X(PictureEditorDialog_Load, "&Load...")                                                                            \
    X(PictureEditorDialog_Save, "&Save...")                                                                            \
    X(PictureEditorDialog_Clear, "&Clear")                                                                             \
    X(PictureEditorDialog_Cut, "Cut")                                                                                  \
    X(PictureEditorDialog_Copy, "Copy")                                                                                \
    X(PictureEditorDialog_Paste, "Paste")                                                                              \
    X(PictureEditorDialog_ZoomIn, "Zoom in")                                                                           \
    X(PictureEditorDialog_ZoomOut, "Zoom out")                                                                         \
    X(PictureEditorDialog_Reset, "Reset")                                                                              \
    X(EditPivotField_Caption, "Summary function")                                                                      \
    X(EditPivotField_AggrFunc, "Aggregate function")                                                                   \
    X(EditPivotField_DisplayFormat, "Display format")                                                                  \
    X(DBGridVoSimpleFilterDialog_Caption, "Custom filter")                                                             \
    X(DBGridVoSimpleFilterDialog_ShowRecordsWhere, "Show records where:")                                              \
    X(DBGridVoSimpleFilterDialog_OneCharWildcardInfo, "Use _ to represent any single character")                       \
    X(DBGridVoSimpleFilterDialog_SeveralCharsWildcardInfo, "Use % to represent any series of characters")              \
    X(DBGridVoSimpleFilterDialog_Or_Caption, "Or")                                                                     \
    X(DBGridVoSimpleFilterDialog_And_Caption, "And")                                                                   \
    X(DBGridVoFindDlg_Caption, "Find text")                                                                            \
    X(DBGridVoFindDlg_FindWhat, "Fi&nd What:")                                                                         \
    X(DBGridVoFindDlg_FindIn, "Find &in:")                                                                             \
    X(DBGridVoFindDlg_Match, "Matc&h:")                                                                                \
    X(DBGridVoFindDlg_Search, "Sea&rch:")                                                                              \
    X(DBGridVoFindDlg_FindInTree, "Find in Tree:")                                                                     \
    X(DBGridVoFindDlg_FindNext, "&Find next")                                                                          \
    X(DBGridVoFindDlg_Close, "Close")                                                                                  \
    X(DBGridVoFindDlg_FromAnyPart, "From any part of field")                                                           \
    X(DBGridVoFindDlg_WholeField, "Whole field")                                                                       \
    X(DBGridVoFindDlg_FromBeging, "From beging of field")                                                              \
    X(DBGridVoFindDlg_Direction_Up, "Up")                                                                              \
    X(DBGridVoFindDlg_Direction_Down, "Down")                                                                          \
    X(DBGridVoFindDlg_Direction_All, "All")                                                                            \
    X(DBGridVoFindDlg_MatchCase, "Match &Case")                                                                        \
    X(DBGridVoFindDlg_MatchFormat, "Match F&ormat")                                                                    \
    X(DBGridVoFindDlg_TreeRange_InAllNodes, "In all nodes")                                                            \
    X(DBGridVoFindDlg_TreeRange_InExpandedNodes, "In expanded nodes")                                                  \
    X(DBGridVoFindDlg_TreeRange_InCurrentLevel, "In current level")                                                    \
    X(DBGridVoFindDlg_TreeRange_InCurrentNode, "In current node")                                                      \
    X(PrintPageSetupDialog_Caption, "Page setup")                                                                      \
    X(PrintPageSetupDialog_Page, "Page")                                                                               \
    X(PrintPageSetupDialog_Orientation, "Orientation")                                                                 \
    X(PrintPageSetupDialog_Scaling, "Scaling")                                                                         \
    X(PrintPageSetupDialog_Portrait, "Portrait")                                                                       \
    X(PrintPageSetupDialog_Landscape, "Landscape")                                                                     \
    X(PrintPageSetupDialog_PrNormalSize, "% normal size")                                                              \
    X(PrintPageSetupDialog_PageWideBy, "page(s) wide by")                                                              \
    X(PrintPageSetupDialog_tall, "tall")                                                                               \
    X(PrintPageSetupDialog_AdjustTo, "Adjust to")                                                                      \
    X(PrintPageSetupDialog_FitTo, "Fit to")                                                                            \
    X(PrintPageSetupDialog_Margins, "Margins")                                                                         \
    X(PrintPageSetupDialog_Left, "Left")                                                                               \
    X(PrintPageSetupDialog_Top, "Top")                                                                                 \
    X(PrintPageSetupDialog_Bottom, "Bottom")                                                                           \
    X(PrintPageSetupDialog_Right, "Right")                                                                             \
    X(PrintPageSetupDialog_Header, "Header")                                                                           \
    X(PrintPageSetupDialog_Footer, "Footer")                                                                           \
    X(PrintPageSetupDialog_HeaderFooter, "Header/Footer")                                                              \
    X(PrintPageSetupDialog_ChangeFont, "Change font")                                                                  \
    X(PrintPageSetupDialog_FontAbr, "F")                                                                               \
    X(PrintPageSetupDialog_InsertPageNo_Hint, "Insert page number")                                                    \
    X(PrintPageSetupDialog_InsertPageNo_Abr, "Pn")                                                                     \
    X(PrintPageSetupDialog_InsertPages_Hint, "Insert pages")                                                           \
    X(PrintPageSetupDialog_InsertPages_Abr, "Ps")                                                                      \
    X(PrintPageSetupDialog_InsertDate_Hint, "Insert date")                                                             \
    X(PrintPageSetupDialog_InsertDate_Abr, "D")                                                                        \
    X(PrintPageSetupDialog_InsertShortDate_Hint, "Insert short date")                                                  \
    X(PrintPageSetupDialog_InsertShortDate_Abr, "Ds")                                                                  \
    X(PrintPageSetupDialog_InsertLongDate_Hint, "Insert long date")                                                    \
    X(PrintPageSetupDialog_InsertLongDate_Abr, "Dl")                                                                   \
    X(PrintPageSetupDialog_InsertTime_Hint, "Insert time")                                                             \
    X(PrintPageSetupDialog_InsertTime_Abr, "T")                                                                        \
    X(PrintPageSetupDialog_PageHeader, "Page header")                                                                  \
    X(PrintPageSetupDialog_PageFooter, "Page footer")                                                                  \
    X(PrintPageSetupDialog_Center, "Center")                                                                           \
    X(MemoEditWin_Caption, "Memo")
