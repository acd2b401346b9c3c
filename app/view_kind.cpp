/*
 * Maps each view to its title, its scenario name and its successor, with a fallback after every
 * switch for a value outside the enumeration.
 */
#include "app/view_kind.h"

std::string_view ViewTitle(TView view) {
    switch (view) {
    case TView::Nature:
        return "Natur";
    case TView::Knowledge:
        return "Wissen";
    case TView::Conversations:
        return "Gespräche";
    }
    return "?";
}

std::string_view ViewName(TView view) {
    switch (view) {
    case TView::Nature:
        return "natur";
    case TView::Knowledge:
        return "wissen";
    case TView::Conversations:
        return "gespraeche";
    }
    return "?";
}

std::optional<TView> ViewOfName(std::string_view name) {
    // Compares with ViewName itself, so both directions share one spelling. The match is exact,
    // case included: "natur" is found, "Natur" gives none.
    for (const TView view : {TView::Nature, TView::Knowledge, TView::Conversations}) {
        if (name == ViewName(view)) {
            return view;
        }
    }
    return std::nullopt;
}

TView NextView(TView view) {
    switch (view) {
    case TView::Nature:
        return TView::Knowledge;
    case TView::Knowledge:
        return TView::Conversations;
    case TView::Conversations:
        return TView::Nature;
    }
    return TView::Nature;
}
