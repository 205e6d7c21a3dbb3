#pragma once

#include <QDialog>
#include <QPushButton>
#include <QtTest>

// Clicks the dialog's push button of that object name, as a person would:
// it must be there and enabled.
inline void PressButton(QDialog &dialog, const char *name)
{
    auto *button = dialog.findChild<QPushButton *>(QLatin1String(name));
    QVERIFY2(button, name);
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}
