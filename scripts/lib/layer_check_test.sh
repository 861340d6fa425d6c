# shellcheck shell=bash
# Test of the layer check (layer_check.sh) on small trees in a temporary folder: a clean tree
# passes, and each include that breaks a rule is named by its file and line, alone.
#
#   source scripts/lib/layer_check_test.sh && layer_check_test <repo-root>
#
# Needs bash, find, awk and mktemp only. Also runs on its own: bash layer_check_test.sh.

# The clean tree: one file a layer, including what it may in every spelling the check reads
# (quoted, angle brackets, "app/"-prefixed, relative to the file).
layer_check_test_tree() {
    local app="$1/app"
    mkdir -p "$app"/foundation/utils "$app"/storage "$app"/data/models/sale "$app"/data/api/endpoints \
        "$app"/data/local/daos "$app"/data/repositories "$app"/services/printing \
        "$app"/features/register/state "$app"/features/register/ui "$app"/features/cart/state \
        "$app"/features/payment/state "$app"/features/payment/ui "$app"/ui_common
    printf '#pragma once\n#include <QtCore/QString>\n#include <QString>\n' >"$app"/foundation/utils/json.h
    printf '#pragma once\n#include "foundation/utils/json.h"\n' >"$app"/storage/secure_store.h
    printf '#pragma once\n#include <foundation/utils/json.h>\n' >"$app"/data/models/sale/cart_state.h
    printf '#pragma once\n#include "sale/cart_state.h"\n' >"$app"/data/models/product_model.h
    printf '#pragma once\n#include "data/models/product_model.h"\n' \
        >"$app"/data/api/endpoints/customers_api.h
    printf '#pragma once\n#include "../../storage/secure_store.h"\n' >"$app"/data/local/daos/cache_dao.h
    printf '#pragma once\n#include "data/local/daos/cache_dao.h"\n#include "app/data/api/endpoints/customers_api.h"\n' \
        >"$app"/data/repositories/gift_card_repository.h
    printf '#pragma once\n#include <data/repositories/gift_card_repository.h>\n' \
        >"$app"/services/printing/printer.h
    printf '#pragma once\n#include "services/printing/printer.h"\n' \
        >"$app"/features/register/state/cart_provider.h
    printf '#pragma once\n#include "features/register/state/cart_provider.h"\n' \
        >"$app"/features/cart/state/x.h
    printf '#pragma once\n#include "features/cart/state/x.h"\n' \
        >"$app"/features/payment/state/payment_provider.h
    printf '#pragma once\n#include <QtWidgets/QWidget>\n#include "features/payment/state/payment_provider.h"\n' \
        >"$app"/ui_common/app_bar.h
    printf '#pragma once\n#include <QLabel>\n#include "../state/cart_provider.h"\n#include "ui_common/app_bar.h"\n' \
        >"$app"/features/register/ui/product_grid.h
    printf '#include "product_grid.h"\n' >"$app"/features/register/ui/product_grid.cpp
    printf '#include "app/ui_common/app_bar.h"\n' >"$app"/features/payment/ui/payment_screen.cpp
    printf '#pragma once\n#include "features/register/ui/product_grid.h"\n' >"$app"/app_main.h
    # The widget modules' class headers, as the check finds them in Qt's header folder.
    mkdir -p "$1"/qt/QtWidgets "$1"/qt/QtCore
    : >"$1"/qt/QtWidgets/QLabel
    : >"$1"/qt/QtWidgets/QWidget
    : >"$1"/qt/QtCore/QString
}

layer_check_test() {
    local root="${1:?usage: layer_check_test <repo-root>}"
    source "$root/scripts/lib/layer_check.sh"

    # file | include line added to it as line 3 | what the check says about it
    local cases=(
        'app/data/local/daos/price_dao.cpp|#include <features/register/state/cart_provider.h>|(layer 8)'
        'app/services/printing/spooler.cpp|#include "app/features/cart/state/x.h"|(layer 8)'
        'app/foundation/utils/text.h|#include "QtWidgets/QLabel"|(a widget header)'
        'app/services/printing/preview.cpp|#include <QLabel>|(a widget header)'
        'app/features/cart/state/cart_form.h|#include <QtWidgets/QWidget>|(a widget header)'
        'app/features/payment/ui/tender_sheet.cpp|#include "features/register/ui/product_grid.h"|(the ui of another feature)'
        'app/features/payment/ui/tender_row.cpp|#include "../../register/ui/product_grid.h"|(the ui of another feature)'
        'app/ui_common/price_label.cpp|#include "data/local/daos/cache_dao.h"|(storage or an endpoint, below the holders)'
        'app/features/register/ui/cart_list.cpp|#include <app/data/local/daos/cache_dao.h>|(storage or an endpoint, below the holders)'
        'app/features/payment/ui/gift_card_row.cpp|#include "data/api/endpoints/customers_api.h"|(storage or an endpoint, below the holders)'
        'app/data/models/checkout_credit_models.cpp|#include "data/repositories/gift_card_repository.h"|(layer 5)'
        'app/data/models/sale/tax_summary.h|#include "../../repositories/gift_card_repository.h"|(layer 5)'
        'app/ui_common/shell_bar.cpp|#include "features/register/ui/product_grid.h"|(layer 10)'
        'app/features/register/state/receipt_provider.cpp|#include "ui_common/app_bar.h"|(layer 9)'
        'app/services/printing/window.cpp|#include "app_main.h"|(layer 10)'
        'app/storage/key_store.cpp|#include "data/models/product_model.h"|(layer 3)'
    )

    local tmp failed=0 out status entry file line why expected count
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
        IFS='|' read -r file line why <<<"$entry"
        local case_root="$tmp/case$n"
        layer_check_test_tree "$case_root"
        mkdir -p "$(dirname "$case_root/$file")"
        printf '// A file that breaks a rule.\n#include "foundation/utils/json.h"\n%s\n' "$line" \
            >"$case_root/$file"
        status=0
        out="$(KELVRA_QT_HEADERS="$case_root/qt" layer_check "$case_root" 2>/dev/null)" || status=$?
        expected="$file:3: "
        count="$(printf '%s\n' "$out" | grep -c . || true)"
        if [ "$status" -eq 0 ] || [ "$count" -ne 1 ] || [[ "$out" != "$expected"*"$why" ]]; then
            echo "layer_check_test: FAILED: $file with '$line'" >&2
            echo "  wanted one line: $expected... $why; status $status, got:" >&2
            printf '  %s\n' "$out" >&2
            failed=$((failed + 1))
        fi
    done

    # A file outside every layer is named too.
    layer_check_test_tree "$tmp/nolayer"
    mkdir -p "$tmp/nolayer/app/helpers"
    printf '#pragma once\n' >"$tmp/nolayer/app/helpers/misc.h"
    status=0
    out="$(KELVRA_QT_HEADERS="$tmp/nolayer/qt" layer_check "$tmp/nolayer" 2>/dev/null)" || status=$?
    if [ "$status" -eq 0 ] || [ "$out" != "app/helpers/misc.h: lies in no layer" ]; then
        echo "layer_check_test: FAILED: a file in no layer passes or is misnamed: $out" >&2
        failed=$((failed + 1))
    fi

    rm -rf "$tmp"
    if [ "$failed" -ne 0 ]; then
        echo "layer_check_test: $failed of $((n + 2)) case(s) failed" >&2
        return 1
    fi
    echo "layer_check_test: OK ($((n + 2)) cases)"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    layer_check_test "$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
fi
