#pragma once
/*
 * The showcase's planner page: a planner control over generated appointments of three people
 * (overlapping meetings, all-day events, items across midnight) with a day and a week view to
 * switch between, and a line that shows every change the planner hands back for storage.
 */
class QWidget;

namespace vorlane::demo {

//! A self-contained page (it owns its data source), a child of parent.
QWidget* CreatePlannerDemo(QWidget* parent);

} // namespace vorlane::demo
