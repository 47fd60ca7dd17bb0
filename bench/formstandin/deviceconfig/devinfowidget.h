#pragma once

#include <QWidget>

#include "ui_devinfowidget.h"

// Stands in for the program's device information panel in
// bench_startup_form: its form as uic builds it, and nothing of the program.
class DevInfoWidget : public QWidget
{
public:
    explicit DevInfoWidget(QWidget *parent = nullptr) : QWidget(parent) { m_ui.setupUi(this); }

private:
    Ui::DevInfoWidget m_ui;
};
