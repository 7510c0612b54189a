#pragma once
#include <QString>

// What a caller tells the kit lookup frmVKT after showing it: who asked (txtSourceForm).
class VKTLink
{
public:
    virtual ~VKTLink() = default;
    virtual void setSourceForm(const QString& word) = 0;
};
