// A fresh start: the file in Documents, version 10, the seventeen tables exactly as existing
// installations hold them.

#include "data/local/daos/preparation_print_journal_store.h"
#include "data/local/database/app_database.h"
#include "data/local/database/schema.h"
#include "data/local/qt_printers.h"
#include "data/local/raw_sqlite.h"
#include "support/async_test.h"
#include "support/temp_home.h"

#include <QtCore/QFileInfo>
#include <gtest/gtest.h>

using namespace kelvra;

namespace {

const char *const kNow = "CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)";
enum Extra { kPlain, kBool, kAutoInc };

struct ExpectedColumn {
    const char *name;
    const char *type;
    int notNull;
    const char *defaultValue; // as PRAGMA table_info reports it; nullptr for none
    int pk;
    Extra extra;
};
struct ExpectedTable {
    const char *name;
    std::vector<ExpectedColumn> columns;
};

const std::vector<ExpectedTable> &expectedSchema()
{
    static const std::vector<ExpectedTable> tables{
        {"products",
         {
             {"id", "INTEGER", 1, nullptr, 1, kPlain},
             {"sku", "TEXT", 1, nullptr, 0, kPlain},
             {"name", "TEXT", 1, nullptr, 0, kPlain},
             {"description", "TEXT", 0, nullptr, 0, kPlain},
             {"price_in_cents", "INTEGER", 1, nullptr, 0, kPlain},
             {"cost_in_cents", "INTEGER", 0, nullptr, 0, kPlain},
             {"category_id", "INTEGER", 0, nullptr, 0, kPlain},
             {"image_url", "TEXT", 0, nullptr, 0, kPlain},
             {"barcode", "TEXT", 0, nullptr, 0, kPlain},
             {"stock_quantity", "INTEGER", 1, "0", 0, kPlain},
             {"min_stock_level", "INTEGER", 1, "0", 0, kPlain},
             {"is_active", "INTEGER", 1, "1", 0, kBool},
             {"track_stock", "INTEGER", 1, "1", 0, kBool},
             {"tax_rate_in_basis_points", "INTEGER", 1, "0", 0, kPlain},
             {"unit", "TEXT", 1, "'piece'", 0, kPlain},
             {"server_created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"server_updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"local_created_at", "INTEGER", 1, kNow, 0, kPlain},
             {"local_updated_at", "INTEGER", 1, kNow, 0, kPlain},
             {"sync_status", "TEXT", 1, "'synced'", 0, kPlain},
         }},
        {"categories",
         {
             {"id", "INTEGER", 1, nullptr, 1, kPlain},
             {"name", "TEXT", 1, nullptr, 0, kPlain},
             {"description", "TEXT", 0, nullptr, 0, kPlain},
             {"parent_id", "INTEGER", 0, nullptr, 0, kPlain},
             {"image_url", "TEXT", 0, nullptr, 0, kPlain},
             {"sort_order", "INTEGER", 1, "0", 0, kPlain},
             {"is_active", "INTEGER", 1, "1", 0, kBool},
             {"server_created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"server_updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"local_created_at", "INTEGER", 1, kNow, 0, kPlain},
             {"local_updated_at", "INTEGER", 1, kNow, 0, kPlain},
             {"sync_status", "TEXT", 1, "'synced'", 0, kPlain},
         }},
        {"customers",
         {
             {"id", "INTEGER", 1, nullptr, 1, kPlain},
             {"first_name", "TEXT", 1, nullptr, 0, kPlain},
             {"last_name", "TEXT", 0, nullptr, 0, kPlain},
             {"email", "TEXT", 0, nullptr, 0, kPlain},
             {"phone", "TEXT", 0, nullptr, 0, kPlain},
             {"address1", "TEXT", 0, nullptr, 0, kPlain},
             {"address2", "TEXT", 0, nullptr, 0, kPlain},
             {"city", "TEXT", 0, nullptr, 0, kPlain},
             {"state", "TEXT", 0, nullptr, 0, kPlain},
             {"postal_code", "TEXT", 0, nullptr, 0, kPlain},
             {"country", "TEXT", 0, nullptr, 0, kPlain},
             {"tax_id", "TEXT", 0, nullptr, 0, kPlain},
             {"notes", "TEXT", 0, nullptr, 0, kPlain},
             {"loyalty_points", "INTEGER", 1, "0", 0, kPlain},
             {"credit_balance_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"is_active", "INTEGER", 1, "1", 0, kBool},
             {"server_created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"server_updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"local_created_at", "INTEGER", 1, kNow, 0, kPlain},
             {"local_updated_at", "INTEGER", 1, kNow, 0, kPlain},
             {"sync_status", "TEXT", 1, "'synced'", 0, kPlain},
         }},
        {"orders",
         {
             {"local_id", "TEXT", 1, nullptr, 1, kPlain},
             {"server_id", "INTEGER", 0, nullptr, 0, kPlain},
             {"order_number", "TEXT", 1, nullptr, 0, kPlain},
             {"session_id", "TEXT", 1, nullptr, 0, kPlain},
             {"customer_id", "INTEGER", 0, nullptr, 0, kPlain},
             {"status", "TEXT", 1, "'draft'", 0, kPlain},
             {"subtotal_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"tax_amount_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"discount_amount_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"discount_type", "TEXT", 0, nullptr, 0, kPlain},
             {"discount_value", "REAL", 0, nullptr, 0, kPlain},
             {"total_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"paid_amount_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"change_amount_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"payment_method", "TEXT", 0, nullptr, 0, kPlain},
             {"notes", "TEXT", 0, nullptr, 0, kPlain},
             {"staff_user_id", "INTEGER", 0, nullptr, 0, kPlain},
             {"order_date", "INTEGER", 1, kNow, 0, kPlain},
             {"completed_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"voided_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"void_reason", "TEXT", 0, nullptr, 0, kPlain},
             {"server_created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"server_updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"local_created_at", "INTEGER", 1, kNow, 0, kPlain},
             {"local_updated_at", "INTEGER", 1, kNow, 0, kPlain},
             {"sync_status", "TEXT", 1, "'pending'", 0, kPlain},
         }},
        {"order_items",
         {
             {"id", "INTEGER", 1, nullptr, 1, kAutoInc},
             {"order_local_id", "TEXT", 1, nullptr, 0, kPlain},
             {"product_id", "INTEGER", 1, nullptr, 0, kPlain},
             {"product_name", "TEXT", 1, nullptr, 0, kPlain},
             {"product_sku", "TEXT", 1, nullptr, 0, kPlain},
             {"quantity", "REAL", 1, "1.0", 0, kPlain},
             {"unit_price_in_cents", "INTEGER", 1, nullptr, 0, kPlain},
             {"cost_price_in_cents", "INTEGER", 0, nullptr, 0, kPlain},
             {"subtotal_in_cents", "INTEGER", 1, nullptr, 0, kPlain},
             {"discount_amount_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"discount_type", "TEXT", 0, nullptr, 0, kPlain},
             {"discount_value", "REAL", 0, nullptr, 0, kPlain},
             {"tax_amount_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"tax_rate_in_basis_points", "INTEGER", 1, "0", 0, kPlain},
             {"total_in_cents", "INTEGER", 1, nullptr, 0, kPlain},
             {"notes", "TEXT", 0, nullptr, 0, kPlain},
             {"sort_order", "INTEGER", 1, "0", 0, kPlain},
             {"is_refund", "INTEGER", 1, "0", 0, kBool},
             {"local_created_at", "INTEGER", 1, kNow, 0, kPlain},
             {"local_updated_at", "INTEGER", 1, kNow, 0, kPlain},
         }},
        {"sessions",
         {
             {"local_id", "TEXT", 1, nullptr, 1, kPlain},
             {"server_id", "INTEGER", 0, nullptr, 0, kPlain},
             {"store_id", "INTEGER", 1, nullptr, 0, kPlain},
             {"register_id", "INTEGER", 0, nullptr, 0, kPlain},
             {"opened_by_user_id", "INTEGER", 1, nullptr, 0, kPlain},
             {"closed_by_user_id", "INTEGER", 0, nullptr, 0, kPlain},
             {"status", "TEXT", 1, "'open'", 0, kPlain},
             {"opening_cash_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"expected_cash_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"actual_cash_in_cents", "INTEGER", 0, nullptr, 0, kPlain},
             {"cash_difference_in_cents", "INTEGER", 0, nullptr, 0, kPlain},
             {"total_sales_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"total_refunds_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"total_discounts_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"total_tax_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"total_card_payments_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"total_cash_payments_in_cents", "INTEGER", 1, "0", 0, kPlain},
             {"transaction_count", "INTEGER", 1, "0", 0, kPlain},
             {"opened_at", "INTEGER", 1, kNow, 0, kPlain},
             {"closed_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"closing_notes", "TEXT", 0, nullptr, 0, kPlain},
             {"server_created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"server_updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"local_created_at", "INTEGER", 1, kNow, 0, kPlain},
             {"local_updated_at", "INTEGER", 1, kNow, 0, kPlain},
             {"sync_status", "TEXT", 1, "'pending'", 0, kPlain},
         }},
        {"sync_logs",
         {
             {"id", "INTEGER", 1, nullptr, 1, kAutoInc},
             {"entity_table", "TEXT", 1, nullptr, 0, kPlain},
             {"record_local_id", "TEXT", 1, nullptr, 0, kPlain},
             {"record_server_id", "INTEGER", 0, nullptr, 0, kPlain},
             {"operation", "TEXT", 1, nullptr, 0, kPlain},
             {"status", "TEXT", 1, nullptr, 0, kPlain},
             {"error_message", "TEXT", 0, nullptr, 0, kPlain},
             {"retry_count", "INTEGER", 1, "0", 0, kPlain},
             {"conflict_data", "TEXT", 0, nullptr, 0, kPlain},
             {"resolution_status", "TEXT", 0, nullptr, 0, kPlain},
             {"synced_at", "INTEGER", 1, kNow, 0, kPlain},
             {"created_at", "INTEGER", 1, kNow, 0, kPlain},
         }},
        {"sync_queue",
         {
             {"id", "INTEGER", 1, nullptr, 1, kAutoInc},
             {"entity_type", "TEXT", 1, nullptr, 0, kPlain},
             {"entity_local_id", "TEXT", 1, nullptr, 0, kPlain},
             {"operation", "TEXT", 1, nullptr, 0, kPlain},
             {"payload", "TEXT", 1, nullptr, 0, kPlain},
             {"priority", "INTEGER", 1, "0", 0, kPlain},
             {"attempts", "INTEGER", 1, "0", 0, kPlain},
             {"max_attempts", "INTEGER", 1, "5", 0, kPlain},
             {"status", "TEXT", 1, "'pending'", 0, kPlain},
             {"last_error", "TEXT", 0, nullptr, 0, kPlain},
             {"created_at", "INTEGER", 1, kNow, 0, kPlain},
             {"last_attempt_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"completed_at", "INTEGER", 0, nullptr, 0, kPlain},
         }},
        {"cache_entries",
         {
             {"key", "TEXT", 1, nullptr, 1, kPlain},
             {"data", "TEXT", 1, nullptr, 0, kPlain},
             {"updated_at", "INTEGER", 1, kNow, 0, kPlain},
             {"expires_at", "INTEGER", 0, nullptr, 0, kPlain},
         }},
        {"restaurant_floor_plans",
         {
             {"id", "TEXT", 1, nullptr, 1, kPlain},
             {"store_id", "TEXT", 1, nullptr, 0, kPlain},
             {"name", "TEXT", 1, nullptr, 0, kPlain},
             {"is_default", "INTEGER", 1, "0", 0, kBool},
             {"is_active", "INTEGER", 1, "1", 0, kBool},
             {"layout_json", "TEXT", 0, nullptr, 0, kPlain},
             {"sections_json", "TEXT", 0, nullptr, 0, kPlain},
             {"sort_order", "INTEGER", 1, "0", 0, kPlain},
             {"created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"synced_at", "INTEGER", 1, kNow, 0, kPlain},
         }},
        {"restaurant_tables",
         {
             {"id", "TEXT", 1, nullptr, 1, kPlain},
             {"floor_plan_id", "TEXT", 1, nullptr, 0, kPlain},
             {"section_id", "TEXT", 0, nullptr, 0, kPlain},
             {"name", "TEXT", 1, nullptr, 0, kPlain},
             {"seats", "INTEGER", 1, "4", 0, kPlain},
             {"min_seats", "INTEGER", 1, "0", 0, kPlain},
             {"max_seats", "INTEGER", 1, "0", 0, kPlain},
             {"shape", "TEXT", 1, "'square'", 0, kPlain},
             {"status", "TEXT", 1, "'available'", 0, kPlain},
             {"position_json", "TEXT", 0, nullptr, 0, kPlain},
             {"current_order_id", "TEXT", 0, nullptr, 0, kPlain},
             {"current_server_id", "TEXT", 0, nullptr, 0, kPlain},
             {"server_name", "TEXT", 0, nullptr, 0, kPlain},
             {"guest_count", "INTEGER", 0, nullptr, 0, kPlain},
             {"seated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"current_total", "REAL", 0, nullptr, 0, kPlain},
             {"is_active", "INTEGER", 1, "1", 0, kBool},
             {"is_reservable", "INTEGER", 1, "1", 0, kBool},
             {"is_combined", "INTEGER", 1, "0", 0, kBool},
             {"combined_table_ids_json", "TEXT", 0, nullptr, 0, kPlain},
             {"reservation_id", "TEXT", 0, nullptr, 0, kPlain},
             {"created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"synced_at", "INTEGER", 1, kNow, 0, kPlain},
             {"record_json", "TEXT", 0, nullptr, 0, kPlain},
         }},
        {"restaurant_menus",
         {
             {"id", "TEXT", 1, nullptr, 1, kPlain},
             {"store_id", "TEXT", 1, nullptr, 0, kPlain},
             {"name", "TEXT", 1, nullptr, 0, kPlain},
             {"description", "TEXT", 0, nullptr, 0, kPlain},
             {"is_active", "INTEGER", 1, "1", 0, kBool},
             {"is_default", "INTEGER", 1, "0", 0, kBool},
             {"availability_json", "TEXT", 0, nullptr, 0, kPlain},
             {"sort_order", "INTEGER", 1, "0", 0, kPlain},
             {"created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"synced_at", "INTEGER", 1, kNow, 0, kPlain},
             {"record_json", "TEXT", 0, nullptr, 0, kPlain},
         }},
        {"restaurant_menu_categories",
         {
             {"id", "TEXT", 1, nullptr, 1, kPlain},
             {"menu_id", "TEXT", 1, nullptr, 0, kPlain},
             {"name", "TEXT", 1, nullptr, 0, kPlain},
             {"description", "TEXT", 0, nullptr, 0, kPlain},
             {"image_url", "TEXT", 0, nullptr, 0, kPlain},
             {"is_active", "INTEGER", 1, "1", 0, kBool},
             {"sort_order", "INTEGER", 1, "0", 0, kPlain},
             {"availability_json", "TEXT", 0, nullptr, 0, kPlain},
             {"created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"synced_at", "INTEGER", 1, kNow, 0, kPlain},
             {"record_json", "TEXT", 0, nullptr, 0, kPlain},
         }},
        {"restaurant_menu_items",
         {
             {"id", "TEXT", 1, nullptr, 1, kPlain},
             {"category_id", "TEXT", 1, nullptr, 0, kPlain},
             {"menu_id", "TEXT", 1, nullptr, 0, kPlain},
             {"name", "TEXT", 1, nullptr, 0, kPlain},
             {"description", "TEXT", 0, nullptr, 0, kPlain},
             {"price", "REAL", 1, nullptr, 0, kPlain},
             {"takeout_price", "REAL", 0, nullptr, 0, kPlain},
             {"delivery_price", "REAL", 0, nullptr, 0, kPlain},
             {"image_url", "TEXT", 0, nullptr, 0, kPlain},
             {"is_active", "INTEGER", 1, "1", 0, kBool},
             {"is_sold_out", "INTEGER", 1, "0", 0, kBool},
             {"requires_kitchen", "INTEGER", 1, "1", 0, kBool},
             {"track_stock", "INTEGER", 1, "0", 0, kBool},
             {"allow_oversell", "INTEGER", 1, "0", 0, kBool},
             {"stock_quantity", "INTEGER", 1, "0", 0, kPlain},
             {"prep_station_id", "TEXT", 0, nullptr, 0, kPlain},
             {"course_type", "TEXT", 0, nullptr, 0, kPlain},
             {"dietary_tags_json", "TEXT", 0, nullptr, 0, kPlain},
             {"allergens_json", "TEXT", 0, nullptr, 0, kPlain},
             {"modifier_group_ids_json", "TEXT", 0, nullptr, 0, kPlain},
             {"prep_time_minutes", "INTEGER", 0, nullptr, 0, kPlain},
             {"sort_order", "INTEGER", 1, "0", 0, kPlain},
             {"created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"synced_at", "INTEGER", 1, kNow, 0, kPlain},
             {"record_json", "TEXT", 0, nullptr, 0, kPlain},
         }},
        {"restaurant_modifier_groups",
         {
             {"id", "TEXT", 1, nullptr, 1, kPlain},
             {"store_id", "TEXT", 1, nullptr, 0, kPlain},
             {"name", "TEXT", 1, nullptr, 0, kPlain},
             {"description", "TEXT", 0, nullptr, 0, kPlain},
             {"is_required", "INTEGER", 1, "0", 0, kBool},
             {"min_selections", "INTEGER", 1, "0", 0, kPlain},
             {"max_selections", "INTEGER", 1, "1", 0, kPlain},
             {"allow_multiple", "INTEGER", 1, "0", 0, kBool},
             {"modifiers_json", "TEXT", 0, nullptr, 0, kPlain},
             {"sort_order", "INTEGER", 1, "0", 0, kPlain},
             {"created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"updated_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"synced_at", "INTEGER", 1, kNow, 0, kPlain},
             {"record_json", "TEXT", 0, nullptr, 0, kPlain},
         }},
        {"restaurant_orders",
         {
             {"id", "TEXT", 1, nullptr, 1, kPlain},
             {"server_id", "TEXT", 0, nullptr, 0, kPlain},
             {"store_id", "TEXT", 1, nullptr, 0, kPlain},
             {"order_number", "TEXT", 0, nullptr, 0, kPlain},
             {"floor_plan_id", "TEXT", 0, nullptr, 0, kPlain},
             {"table_id", "TEXT", 0, nullptr, 0, kPlain},
             {"table_display_name", "TEXT", 0, nullptr, 0, kPlain},
             {"order_type", "TEXT", 1, "'dine_in'", 0, kPlain},
             {"status", "TEXT", 1, "'pending'", 0, kPlain},
             {"guest_count", "INTEGER", 0, nullptr, 0, kPlain},
             {"guest_names_json", "TEXT", 0, nullptr, 0, kPlain},
             {"server_staff_id", "TEXT", 0, nullptr, 0, kPlain},
             {"server_name", "TEXT", 0, nullptr, 0, kPlain},
             {"customer_id", "TEXT", 0, nullptr, 0, kPlain},
             {"customer_name", "TEXT", 0, nullptr, 0, kPlain},
             {"customer_phone", "TEXT", 0, nullptr, 0, kPlain},
             {"customer_email", "TEXT", 0, nullptr, 0, kPlain},
             {"guest_name", "TEXT", 0, nullptr, 0, kPlain},
             {"guest_phone", "TEXT", 0, nullptr, 0, kPlain},
             {"guest_email", "TEXT", 0, nullptr, 0, kPlain},
             {"scheduled_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"delivery_address_json", "TEXT", 0, nullptr, 0, kPlain},
             {"delivery_instructions", "TEXT", 0, nullptr, 0, kPlain},
             {"delivery_fee", "REAL", 1, "0.0", 0, kPlain},
             {"items_json", "TEXT", 1, nullptr, 0, kPlain},
             {"subtotal", "REAL", 1, "0.0", 0, kPlain},
             {"tax", "REAL", 1, "0.0", 0, kPlain},
             {"service_charge", "REAL", 1, "0.0", 0, kPlain},
             {"pricing_display_json", "TEXT", 0, nullptr, 0, kPlain},
             {"tip_amount", "REAL", 1, "0.0", 0, kPlain},
             {"discount_amount", "REAL", 1, "0.0", 0, kPlain},
             {"discount_reason", "TEXT", 0, nullptr, 0, kPlain},
             {"total", "REAL", 1, "0.0", 0, kPlain},
             {"paid_amount", "REAL", 1, "0.0", 0, kPlain},
             {"payments_json", "TEXT", 0, nullptr, 0, kPlain},
             {"notes", "TEXT", 0, nullptr, 0, kPlain},
             {"kitchen_notes", "TEXT", 0, nullptr, 0, kPlain},
             {"needs_sync", "INTEGER", 1, "1", 0, kBool},
             {"created_at", "INTEGER", 1, kNow, 0, kPlain},
             {"updated_at", "INTEGER", 1, kNow, 0, kPlain},
             {"sent_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"completed_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"synced_at", "INTEGER", 0, nullptr, 0, kPlain},
         }},
        {"restaurant_order_items",
         {
             {"id", "TEXT", 1, nullptr, 1, kPlain},
             {"order_id", "TEXT", 1, nullptr, 0, kPlain},
             {"menu_item_id", "TEXT", 1, nullptr, 0, kPlain},
             {"menu_item_name", "TEXT", 1, nullptr, 0, kPlain},
             {"quantity", "INTEGER", 1, "1", 0, kPlain},
             {"unit_price", "REAL", 1, nullptr, 0, kPlain},
             {"total_price", "REAL", 1, nullptr, 0, kPlain},
             {"modifiers_json", "TEXT", 0, nullptr, 0, kPlain},
             {"course_type", "TEXT", 0, nullptr, 0, kPlain},
             {"seat_number", "INTEGER", 0, nullptr, 0, kPlain},
             {"status", "TEXT", 1, "'pending'", 0, kPlain},
             {"notes", "TEXT", 0, nullptr, 0, kPlain},
             {"prep_station_id", "TEXT", 0, nullptr, 0, kPlain},
             {"requires_kitchen", "INTEGER", 1, "1", 0, kBool},
             {"is_fired", "INTEGER", 1, "0", 0, kBool},
             {"fired_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"ready_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"is_voided", "INTEGER", 1, "0", 0, kBool},
             {"void_reason", "TEXT", 0, nullptr, 0, kPlain},
             {"created_at", "INTEGER", 1, kNow, 0, kPlain},
             {"updated_at", "INTEGER", 1, kNow, 0, kPlain},
             {"course_id", "TEXT", 0, nullptr, 0, kPlain},
             {"course_name", "TEXT", 0, nullptr, 0, kPlain},
             {"course_status", "TEXT", 1, "'pending'", 0, kPlain},
         }},
        {"catalogue_products",
         {
             {"seq", "INTEGER", 1, nullptr, 1, kAutoInc},
             {"id", "TEXT", 1, nullptr, 0, kPlain},
             {"status", "TEXT", 1, nullptr, 0, kPlain},
             {"data", "TEXT", 1, nullptr, 0, kPlain},
             {"answer_digest", "INTEGER", 0, nullptr, 0, kPlain},
         }},
        {"catalogue_codes",
         {
             {"code", "TEXT", 1, nullptr, 1, kPlain},
             {"seq", "INTEGER", 1, nullptr, 2, kPlain},
             {"variant", "INTEGER", 1, nullptr, 3, kPlain},
             {"plu_only", "INTEGER", 1, nullptr, 4, kBool},
         }},
        {"preparation_print_jobs",
         {
             {"seq", "INTEGER", 1, nullptr, 1, kPlain},
             {"restaurant_id", "TEXT", 1, nullptr, 0, kPlain},
             {"job_id", "TEXT", 1, nullptr, 0, kPlain},
             {"order_id", "TEXT", 1, nullptr, 0, kPlain},
             {"created_at", "INTEGER", 0, nullptr, 0, kPlain},
             {"settled", "INTEGER", 1, nullptr, 0, kBool},
             {"data", "TEXT", 1, nullptr, 0, kPlain},
         }},
    };
    return tables;
}

QString dbPath()
{
    return test::tempDocuments() + QStringLiteral("/kelvra_pos.sqlite");
}

// The preparation print journal's table lives in its own file.
bool isSchemaJournalFileTable(const ExpectedTable &table)
{
    return QLatin1String(table.name) == QLatin1String("preparation_print_jobs");
}

QString schemaJournalFilePath()
{
    return preparation_journal_store::filePath(dbPath());
}

void openFreshDatabase()
{
    AppDatabase db(AppDatabase::defaultPath());
    test::await(db.run([](SqliteConnection &c) { c.queryValue(QStringLiteral("SELECT 1")); }));
}

} // namespace

TEST(DatabaseSchema, FreshStartCreatesVersionFourteenFileWithNineteenEmptyTablesAndTheJournalsFile)
{
    EXPECT_EQ(AppDatabase::defaultPath(), dbPath());
    AppDatabase db(AppDatabase::defaultPath());
    EXPECT_FALSE(QFileInfo::exists(dbPath())) << "nothing is touched before the first statement";
    test::await(db.run([](SqliteConnection &c) { c.queryValue(QStringLiteral("SELECT 1")); }));
    db.close();

    ASSERT_TRUE(QFileInfo::exists(dbPath()));
    test::RawSqlite raw(dbPath());
    EXPECT_EQ(raw.userVersion(), 16);
    QStringList expectedNames;
    for (const auto &table : expectedSchema())
        if (!isSchemaJournalFileTable(table))
            expectedNames << QString::fromLatin1(table.name);
    EXPECT_EQ(raw.tables(), expectedNames) << "created in schema order";
    for (const QString &name : expectedNames)
        EXPECT_EQ(raw.scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\"").arg(name)), "0")
            << qPrintable(name);

    // The print journal's file beside it: small pages, its own write-ahead log.
    EXPECT_EQ(schemaJournalFilePath(),
              test::tempDocuments() +
                  QStringLiteral("/kelvra_pos_preparation_print_journal.sqlite"));
    ASSERT_TRUE(QFileInfo::exists(schemaJournalFilePath()));
    test::RawSqlite journal(schemaJournalFilePath());
    EXPECT_EQ(journal.tables(), QStringList{"preparation_print_jobs"});
    EXPECT_EQ(journal.scalar("SELECT COUNT(*) FROM preparation_print_jobs"), "0");
    EXPECT_EQ(journal.scalar("PRAGMA page_size"), "512");
    EXPECT_EQ(journal.scalar("PRAGMA journal_mode"), "wal");
}

TEST(DatabaseSchema, EveryColumnMatchesItsDeclaration)
{
    openFreshDatabase();
    test::RawSqlite app(dbPath());
    test::RawSqlite journal(schemaJournalFilePath());
    for (const ExpectedTable &table : expectedSchema()) {
        test::RawSqlite &raw = isSchemaJournalFileTable(table) ? journal : app;
        const auto info = raw.rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table.name));
        ASSERT_EQ(info.size(), table.columns.size()) << table.name;
        const QString createSql = raw.scalar(
            QStringLiteral("SELECT sql FROM sqlite_master WHERE name = '%1'").arg(table.name));
        for (std::size_t i = 0; i < info.size(); ++i) {
            const ExpectedColumn &want = table.columns[i];
            const QStringList &got = info[i]; // cid, name, type, notnull, dflt_value, pk
            const QString where = QStringLiteral("%1.%2").arg(table.name, want.name);
            EXPECT_EQ(got[1], want.name) << qPrintable(where);
            EXPECT_EQ(got[2], want.type) << qPrintable(where);
            EXPECT_EQ(got[3].toInt(), want.notNull) << qPrintable(where);
            EXPECT_EQ(got[4], want.defaultValue ? QString::fromLatin1(want.defaultValue)
                                                : QStringLiteral("<null>"))
                << qPrintable(where);
            EXPECT_EQ(got[5].toInt(), want.pk) << qPrintable(where);
            const QString check = QStringLiteral("CHECK (\"%1\" IN (0, 1))").arg(want.name);
            EXPECT_EQ(createSql.contains(check), want.extra == kBool) << qPrintable(where);
            const QString autoInc =
                QStringLiteral("\"%1\" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT").arg(want.name);
            EXPECT_EQ(createSql.contains(autoInc), want.extra == kAutoInc) << qPrintable(where);
        }
        EXPECT_FALSE(createSql.contains(QStringLiteral("REFERENCES"))) << table.name;
    }
}

TEST(DatabaseSchema, CreateStatementsHaveTheInstalledForm)
{
    EXPECT_EQ(Schema::tables()[8]->createSql(),
              "CREATE TABLE IF NOT EXISTS \"cache_entries\" (\"key\" TEXT NOT NULL, \"data\" TEXT "
              "NOT NULL, \"updated_at\" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', "
              "CURRENT_TIMESTAMP) AS INTEGER)), \"expires_at\" INTEGER NULL, PRIMARY KEY "
              "(\"key\"));");
    const QString products = Schema::tables()[0]->createSql();
    EXPECT_TRUE(
        products.endsWith(", PRIMARY KEY (\"id\"), UNIQUE (\"sku\"), UNIQUE (\"barcode\"));"))
        << qPrintable(products);
    const QString syncLogs = Schema::tables()[6]->createSql();
    EXPECT_FALSE(syncLogs.contains(QStringLiteral("PRIMARY KEY (")))
        << "an auto-increment key has no separate key clause";
    EXPECT_TRUE(syncLogs.contains(QStringLiteral("\"status\" TEXT NOT NULL, ")));
}

TEST(DatabaseSchema, OpeningKeepsDurableJournalSettingsAndForeignKeysOn)
{
    AppDatabase db(AppDatabase::defaultPath());
    const auto settings = test::await(db.run([](SqliteConnection &c) {
        return QStringList{std::get<QString>(c.queryValue(QStringLiteral("PRAGMA journal_mode"))),
                           QString::number(std::get<std::int64_t>(
                               c.queryValue(QStringLiteral("PRAGMA synchronous")))),
                           QString::number(std::get<std::int64_t>(
                               c.queryValue(QStringLiteral("PRAGMA foreign_keys"))))};
    }));
    // The write-ahead log with full syncs: a committed transaction survives a killed process
    // and a lost power supply, and a commit writes only the pages it changed.
    EXPECT_EQ(settings, (QStringList{"wal", "2", "1"}));
}

TEST(DatabaseSchema, LookupIndexesExistAndAreListed)
{
    openFreshDatabase();
    test::RawSqlite raw(dbPath());
    const QString count = raw.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND name LIKE 'idx_%'"));
    EXPECT_EQ(count.toInt(), Schema::indexStatements().size());
}
