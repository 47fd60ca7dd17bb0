#pragma once

#include "app/myqbutton.h"

// A page element button carrying a feature; the page code reads the values
// when it is clicked.
class FeatureButton : public MyQButton
{
    Q_OBJECT
public:
    explicit FeatureButton(QWidget *parent = nullptr);

    int m_featureType = 0;
    int m_featureIntValue = 0;
    QString m_featureStringValue;
};
