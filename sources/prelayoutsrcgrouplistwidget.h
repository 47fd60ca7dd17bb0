#pragma once

#include "sources/srcgrouplistwidget.h"

// The source tree of the preset-layout editors: the same tree, whose click
// sets the selected preset-layout source, and which probes only while its
// probing flag is on (off when made).
class PreLayoutSrcGroupListWidget : public SrcGroupListWidget
{
    Q_OBJECT
public:
    explicit PreLayoutSrcGroupListWidget(QWidget *parent = nullptr);
    ~PreLayoutSrcGroupListWidget() override;

    void setProbing(bool on) { m_probing = on; }
    bool isProbing() const { return m_probing; }

public slots:
    void onTimeOut() override;

protected:
    void selectSource(const SourceInfo &source) override;

private:
    bool m_probing = false;
};
