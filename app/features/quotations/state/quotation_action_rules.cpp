#include "features/quotations/state/quotation_action_rules.h"

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool quotationActionStatusIn(QuotationStatus status, std::initializer_list<QuotationStatus> set)
{
    for (const QuotationStatus candidate : set) {
        if (candidate == status)
            return true;
    }
    return false;
}

} // namespace

QString quotationControlLabel(QuotationControl control)
{
    switch (control) {
    case QuotationControl::pdf:
        return u"PDF"_s;
    case QuotationControl::copyLink:
        return u"Copy link"_s;
    case QuotationControl::edit:
        return u"Edit"_s;
    case QuotationControl::more:
        return u"More"_s;
    case QuotationControl::decline:
        return u"Decline"_s;
    case QuotationControl::accept:
        return u"Accept"_s;
    case QuotationControl::convert:
        return u"Convert to order"_s;
    case QuotationControl::resend:
        return u"Resend"_s;
    case QuotationControl::send:
        return u"Send"_s;
    }
    return {};
}

bool quotationControlIsFilled(QuotationControl control)
{
    return control == QuotationControl::accept || control == QuotationControl::convert ||
           control == QuotationControl::send;
}

QString quotationMenuItemLabel(QuotationMenuItem item)
{
    switch (item) {
    case QuotationMenuItem::duplicate:
        return u"Duplicate"_s;
    case QuotationMenuItem::regenerate:
        return u"Regenerate link"_s;
    case QuotationMenuItem::submit:
        return u"Submit for approval"_s;
    case QuotationMenuItem::approve:
        return u"Approve"_s;
    case QuotationMenuItem::reject:
        return u"Reject approval"_s;
    case QuotationMenuItem::remove:
        return u"Delete"_s;
    }
    return {};
}

QString quotationMenuItemValue(QuotationMenuItem item)
{
    switch (item) {
    case QuotationMenuItem::duplicate:
        return u"duplicate"_s;
    case QuotationMenuItem::regenerate:
        return u"regenerate"_s;
    case QuotationMenuItem::submit:
        return u"submit"_s;
    case QuotationMenuItem::approve:
        return u"approve"_s;
    case QuotationMenuItem::reject:
        return u"reject"_s;
    case QuotationMenuItem::remove:
        return u"delete"_s;
    }
    return {};
}

QList<QuotationControl> quotationControls(const QuotationModel &quotation, bool mayWrite)
{
    using S = QuotationStatus;
    const S status = quotation.status();
    QList<QuotationControl> controls{QuotationControl::pdf};
    if (quotation.publicUrl() && !quotation.publicUrl()->isEmpty())
        controls << QuotationControl::copyLink;
    if (!mayWrite)
        return controls;
    if (quotationActionStatusIn(status,
                                {S::draft, S::pendingApproval, S::approved, S::sent, S::viewed}))
        controls << QuotationControl::edit;
    controls << QuotationControl::more;
    if (quotationActionStatusIn(status, {S::sent, S::viewed, S::approved}))
        controls << QuotationControl::decline << QuotationControl::accept;
    if (quotationActionStatusIn(status, {S::accepted, S::partiallyConverted}))
        controls << QuotationControl::convert;
    if (quotationActionStatusIn(status, {S::sent, S::viewed}))
        controls << QuotationControl::resend;
    if (quotationActionStatusIn(status, {S::draft, S::approved}))
        controls << QuotationControl::send;
    return controls;
}

QList<QuotationMenuItem> quotationMenuItems(const QuotationModel &quotation, bool mayWrite)
{
    if (!mayWrite)
        return {};
    QList<QuotationMenuItem> items{QuotationMenuItem::duplicate, QuotationMenuItem::regenerate};
    if (quotation.requiresApproval() && quotation.status() == QuotationStatus::draft)
        items << QuotationMenuItem::submit;
    if (quotation.status() == QuotationStatus::pendingApproval)
        items << QuotationMenuItem::approve << QuotationMenuItem::reject;
    if (quotation.canBeDeleted())
        items << QuotationMenuItem::remove;
    return items;
}

} // namespace kelvra
