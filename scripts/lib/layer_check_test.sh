# shellcheck shell=bash
# Test of the layer check (layer_check.py) on small trees in a temporary folder: a clean tree
# passes, and each include that breaks a rule is named by its file and line, alone.
#
#   source scripts/lib/layer_check_test.sh && layer_check_test <repo-root>
#
# Needs bash, python3 and mktemp. Also runs on its own: bash layer_check_test.sh.

# layer_check_test_file PATH LINE...: writes the file, one argument a line.
layer_check_test_file() {
    local path="$1"
    shift
    mkdir -p "$(dirname "$path")"
    printf '%s\n' "$@" >"$path"
}

# The clean tree: every layer, three areas that declare whom they use, the restaurant's rooms,
# each file including what it may in every spelling the check reads (quoted, angle brackets,
# "app/"-prefixed, relative to the file).
layer_check_test_tree() {
    local app="$1/app" f=layer_check_test_file
    $f "$app"/foundation/utils/json.h '#pragma once' '#include <QtCore/QString>' '#include <QString>'
    $f "$app"/storage/secure_store.h '#pragma once' '#include "foundation/utils/json.h"'
    $f "$app"/data/models/sale/cart_state.h '#pragma once' '#include <foundation/utils/json.h>'
    $f "$app"/data/models/product_model.h '#pragma once' '#include "sale/cart_state.h" // the lines'
    $f "$app"/data/api/endpoints/customers_api.h '#pragma once' '#include "data/models/product_model.h"'
    $f "$app"/data/api/restaurant/drawer_api.h '#pragma once' '#include "data/models/product_model.h"'
    $f "$app"/data/local/daos/cache_dao.h '#pragma once' '#include "../../../storage/secure_store.h"'
    $f "$app"/data/repositories/gift_card_repository.h '#pragma once' '#include "data/local/daos/cache_dao.h"' \
        '#include "app/data/api/endpoints/customers_api.h"'
    $f "$app"/services/printing/printer.h '#pragma once' '#include <data/repositories/gift_card_repository.h>'
    $f "$app"/session/session_context.h '#pragma once' '#include "services/printing/printer.h"'
    $f "$app"/session/entries/gift_card_repository_provider.h '#pragma once' \
        '#include "data/repositories/gift_card_repository.h"' '#include "../session_context.h"'
    $f "$app"/features/cart/DEPENDS ''
    $f "$app"/features/cart/state/cart_provider.h '#pragma once' \
        '#include "session/entries/gift_card_repository_provider.h"'
    $f "$app"/features/cart/state/cart_form.h '#pragma once' '#include "cart_provider.h"' \
        'inline QString cartNote(const Json &cart) { return json::toQString(cart); }'
    $f "$app"/features/register/DEPENDS 'cart'
    $f "$app"/features/register/state/register_provider.h '#pragma once' \
        '#include "features/cart/state/cart_provider.h"'
    $f "$app"/features/payment/DEPENDS 'cart register'
    $f "$app"/features/payment/state/payment_provider.h '#pragma once' \
        '#include "features/register/state/register_provider.h"' '#include "session/session_context.h"'
    $f "$app"/ui_common/app_bar.h '#pragma once' '#include <QtWidgets/QWidget>' '#include "session/session_context.h"'
    $f "$app"/features/register/ui/product_grid.h '#pragma once' '#include <QLabel>' \
        '#include "../state/register_provider.h"' '#include "ui_common/app_bar.h"'
    $f "$app"/features/register/ui/product_grid.cpp '#include "product_grid.h"' \
        '#include "data/api/request_failure.h"'
    $f "$app"/data/api/request_failure.h '#pragma once'
    $f "$app"/features/payment/ui/payment_screen.cpp '#include "app/ui_common/app_bar.h"' \
        '#include "features/cart/state/cart_provider.h"'
    $f "$app"/app_main.h '#pragma once' '#include "features/register/ui/product_grid.h"'
    $f "$app"/features/restaurant/DEPENDS 'cart'
    $f "$app"/features/restaurant/common/state/context_provider.h '#pragma once' \
        '#include "session/session_context.h"'
    $f "$app"/features/restaurant/common/ui/alert.h '#pragma once' '#include "../state/context_provider.h"'
    $f "$app"/features/restaurant/kitchen/state/ticket_provider.h '#pragma once' \
        '#include "features/restaurant/common/state/context_provider.h"'
    $f "$app"/features/restaurant/kitchen/ui/ticket_card.h '#pragma once' '#include "../state/ticket_provider.h"'
    $f "$app"/features/restaurant/floor/state/floor_provider.h '#pragma once' \
        '#include "../../kitchen/state/ticket_provider.h"' '#include "features/cart/state/cart_provider.h"'
    $f "$app"/features/restaurant/floor/ui/floor_screen.cpp '#include "../../common/ui/alert.h"' \
        '#include "features/restaurant/floor/state/floor_provider.h"'
    $f "$app"/CMakeLists.txt 'set(x y)'
    $f "$1"/scripts/tool.h '#pragma once'
    # The widget modules' class headers, as the check finds them in Qt's header folder.
    mkdir -p "$1"/qt/QtWidgets "$1"/qt/QtCore
    : >"$1"/qt/QtWidgets/QLabel
    : >"$1"/qt/QtWidgets/QWidget
    : >"$1"/qt/QtCore/QString
}

layer_check_test() {
    local root="${1:?usage: layer_check_test <repo-root>}"
    source "$root/scripts/lib/layer_check.sh"

    # file | the lines added to it from line 3 ("\n" between lines, "\\" a backslash) |
    # the line named | what the check says about it
    local cases=(
        'app/data/local/daos/price_dao.cpp|#include <features/register/state/register_provider.h>|3|(layer 8)'
        'app/services/printing/spooler.cpp|#include "app/features/cart/state/cart_provider.h"|3|(layer 8)'
        'app/foundation/utils/text.h|#include "QtWidgets/QLabel"|3|(a widget header)'
        'app/services/printing/preview.cpp|#include <QLabel>|3|(a widget header)'
        'app/features/cart/state/cart_widget.h|#include <QtWidgets/QWidget>|3|(a widget header)'
        'app/session/till_context.h|#include "features/cart/state/cart_provider.h"|3|(layer 8)'
        'app/features/payment/ui/tender_sheet.cpp|#include "features/register/ui/product_grid.h"|3|(the ui of another feature)'
        'app/features/payment/ui/tender_row.cpp|#include "../../register/ui/product_grid.h"|3|(the ui of another feature)'
        'app/ui_common/price_label.cpp|#include "data/local/daos/cache_dao.h"|3|(storage, an endpoint or a store entry, below the holders)'
        'app/features/register/ui/cart_list.cpp|#include <app/data/local/daos/cache_dao.h>|3|(storage, an endpoint or a store entry, below the holders)'
        'app/features/payment/ui/gift_card_row.cpp|#include "data/api/endpoints/customers_api.h"|3|(storage, an endpoint or a store entry, below the holders)'
        'app/features/restaurant/floor/ui/drawer_row.cpp|#include "data/api/restaurant/drawer_api.h"|3|(storage, an endpoint or a store entry, below the holders)'
        'app/features/register/ui/card_list.cpp|#include "session/entries/gift_card_repository_provider.h"|3|(storage, an endpoint or a store entry, below the holders)'
        'app/data/models/checkout_credit_models.cpp|#include "data/repositories/gift_card_repository.h"|3|(layer 5)'
        'app/data/models/sale/tax_summary.h|#include "../../repositories/gift_card_repository.h"|3|(layer 5)'
        'app/ui_common/shell_bar.cpp|#include "features/register/ui/product_grid.h"|3|(layer 10)'
        'app/ui_common/price_tag.cpp|#include "features/payment/state/payment_provider.h"|3|(a feature, from ui_common)'
        'app/features/register/state/receipt_provider.cpp|#include "ui_common/app_bar.h"|3|(layer 9)'
        'app/services/printing/window.cpp|#include "app_main.h"|3|(layer 10)'
        'app/storage/key_store.cpp|#include "data/models/product_model.h"|3|(layer 3)'
        # Spellings that fooled the check: a kept "..", an odd number of them, a folder outside app/.
        'app/features/restaurant/floor/ui/cart_peek.cpp|#include "../app/features/register/ui/product_grid.h"|3|(a path that climbs out of its include root)'
        'app/data/models/cart_peek.h|#include "../../../app/features/cart/state/cart_provider.h"|3|(layer 8)'
        'app/data/models/tools_peek.h|#include "../../../scripts/tool.h"|3|(a file outside app/)'
        'app/data/models/ghost.h|#include "features/cart/state/gone_provider.h"|3|(a path that names no file of app/)'
        # Forms the check cannot read as the compiler does.
        'app/data/models/macro_include.h|#define X "features/cart/state/cart_provider.h"\n#include X|4|(an include the check cannot read)'
        'app/data/models/commented_include.h|/**/ #include "features/cart/state/cart_provider.h"|3|(an include the check cannot read)'
        'app/data/models/split_include.h|#include \\\n"features/cart/state/cart_provider.h"|3|(an include the check cannot read)'
        'app/data/models/digraph_include.h|%:include "features/cart/state/cart_provider.h"|3|(an include the check cannot read)'
        'app/data/models/imported.h|#import "features/cart/state/cart_provider.h"|3|(an include the check cannot read)'
        'app/data/models/cart_rows.inc|#include "features/cart/state/cart_provider.h"|3|(layer 8)'
        # Areas and their faces.
        'app/features/cart/state/cart_total.cpp|#include "features/register/state/register_provider.h"|3|(an area not in features/cart/DEPENDS)'
        'app/features/payment/state/tender.cpp|#include "features/cart/state/cart_form.h"|3|(not a holder of cart, the face it may use)'
        # The restaurant's rooms.
        'app/features/restaurant/floor/ui/table_tile.cpp|#include "features/restaurant/kitchen/ui/ticket_card.h"|3|(the ui of another restaurant room)'
        'app/features/restaurant/kitchen/state/ticket_form.cpp|#include "features/restaurant/floor/state/floor_provider.h"|3|(the restaurant'\''s floor, not below kitchen)'
        'app/features/restaurant/menu/state/menu_provider.h|#include "../../kitchen/state/ticket_provider.h"|3|(the restaurant'\''s kitchen, not below menu)'
        # A screen that reads a document itself; words in comments and texts are no read.
        'app/features/register/ui/price_row.cpp|// json:: is read in state\nQString t = u"json::"_s; /* nlohmann */\nQString n = json::toQString(v);|5|with json:: (a screen'\''s fields come from its area'\''s state)'
        'app/features/restaurant/floor/ui/seat_row.h|/* a block\n json:: */ using J = nlohmann::json;|4|with nlohmann (a screen'\''s fields come from its area'\''s state)'
    )

    local tmp failed=0 out status entry file lines at why expected count
    tmp="$(mktemp -d "${TMPDIR:-/tmp}/layer_check_test.XXXXXX")" || return 2

    layer_check_test_tree "$tmp/clean"
    status=0
    out="$(KELVRA_QT_HEADERS="$tmp/clean/qt" layer_check "$tmp/clean" 2>&1)" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "layer_check_test: FAILED: the clean tree does not pass:" >&2
        printf '%s\n' "$out" >&2
        failed=$((failed + 1))
    fi

    local n=0
    for entry in "${cases[@]}"; do
        n=$((n + 1))
        IFS='|' read -r file lines at why <<<"$entry"
        local case_root="$tmp/case$n"
        layer_check_test_tree "$case_root"
        mkdir -p "$(dirname "$case_root/$file")"
        printf '// A file that breaks a rule.\n#include "foundation/utils/json.h"\n%b\n' "$lines" \
            >"$case_root/$file"
        status=0
        out="$(KELVRA_QT_HEADERS="$case_root/qt" layer_check "$case_root" 2>/dev/null)" || status=$?
        expected="$file:$at: "
        count="$(printf '%s\n' "$out" | grep -c . || true)"
        if [ "$status" -eq 0 ] || [ "$count" -ne 1 ] || [[ "$out" != "$expected"*"$why" ]]; then
            echo "layer_check_test: FAILED: $file with '$lines'" >&2
            echo "  wanted one line: $expected... $why; status $status, got:" >&2
            printf '  %s\n' "$out" >&2
            failed=$((failed + 1))
        fi
    done

    # layer_check_test_alone NAME WANTED SET-UP...: a tree changed by SET-UP gives the one line WANTED.
    layer_check_test_alone() {
        local name="$1" wanted="$2"
        shift 2
        layer_check_test_tree "$tmp/$name"
        (cd "$tmp/$name" && eval "$@")
        status=0
        out="$(KELVRA_QT_HEADERS="$tmp/$name/qt" layer_check "$tmp/$name" \
            2>/dev/null)" || status=$?
        n=$((n + 1))
        if [ "$status" -eq 0 ] || [ "$out" != "$wanted" ]; then
            echo "layer_check_test: FAILED: $name: wanted '$wanted', got: $out" >&2
            failed=$((failed + 1))
        fi
    }
    layer_check_test_alone nolayer "app/helpers/misc.h: lies in no layer" \
        'mkdir -p app/helpers && echo "#pragma once" >app/helpers/misc.h'
    layer_check_test_alone loose_room "app/features/restaurant/ui/old_screen.cpp: lies in no layer" \
        'mkdir -p app/features/restaurant/ui && echo "// old" >app/features/restaurant/ui/old_screen.cpp'
    layer_check_test_alone cycle "app/features/DEPENDS: a cycle cart -> register -> cart" \
        'echo register >app/features/cart/DEPENDS'
    layer_check_test_alone undeclared "app/features/cart: has no DEPENDS" 'rm app/features/cart/DEPENDS'

    rm -rf "$tmp"
    if [ "$failed" -ne 0 ]; then
        echo "layer_check_test: $failed of $((n + 1)) case(s) failed" >&2
        return 1
    fi
    echo "layer_check_test: OK ($((n + 1)) cases)"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    layer_check_test "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fi
