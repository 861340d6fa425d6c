# Deployment settings fixed at build time: -DAPI_BASE_URL=https://... etc.
# They reach one source file only (app/foundation/config/env_config.cpp), so changing one rebuilds little.
set(ENVIRONMENT "production" CACHE STRING "Deployment environment")
set(API_BASE_URL "https://api.kelvrapos.com" CACHE STRING "Retail backend origin")
set(RESTAURANT_API_BASE_URL "https://restaurant-api.kelvrapos.com" CACHE STRING "Restaurant backend origin")
set(AUTH_BASE_URL "https://auth.kelvrapos.com" CACHE STRING "Authentication service origin")
set(STOREFRONT_DOMAIN "kelvrapos.store" CACHE STRING "Parent domain of storefronts")
set(META_SIGN_IN_HOST "www.facebook.com" CACHE STRING "Host of Meta's web sign-in page")
set(RESTAURANT_ONBOARDING_ENABLED "true" CACHE STRING "Offer restaurant store creation (true/false)")
set(REVERB_APP_KEY "" CACHE STRING "Realtime channel key (empty: realtime off)")
set(REVERB_HOST "" CACHE STRING "Realtime channel host (empty: realtime off)")
set(REVERB_PORT "443" CACHE STRING "Realtime channel port")
set(REVERB_SCHEME "wss" CACHE STRING "Realtime channel scheme: ws, wss, http or https")
set(SUPPORT_WHATSAPP_NUMBER "9607771234" CACHE STRING "Support chat number, digits only")
set(RELEASE_MIRROR_ORIGIN "https://firebasestorage.googleapis.com" CACHE STRING "Origin of the release policy's public mirror")
set(KELVRA_REQUEST_LOG "" CACHE STRING "Request log: ON, OFF or empty (on in Debug builds)")

set(KELVRA_ENV_DEFINITIONS
    "KELVRA_ENVIRONMENT=\"${ENVIRONMENT}\""
    "KELVRA_API_BASE_URL=\"${API_BASE_URL}\""
    "KELVRA_RESTAURANT_API_BASE_URL=\"${RESTAURANT_API_BASE_URL}\""
    "KELVRA_AUTH_BASE_URL=\"${AUTH_BASE_URL}\""
    "KELVRA_STOREFRONT_DOMAIN=\"${STOREFRONT_DOMAIN}\""
    "KELVRA_META_SIGN_IN_HOST=\"${META_SIGN_IN_HOST}\""
    "KELVRA_RESTAURANT_ONBOARDING_ENABLED=\"${RESTAURANT_ONBOARDING_ENABLED}\""
    "KELVRA_REVERB_APP_KEY=\"${REVERB_APP_KEY}\""
    "KELVRA_REVERB_HOST=\"${REVERB_HOST}\""
    "KELVRA_REVERB_PORT=\"${REVERB_PORT}\""
    "KELVRA_REVERB_SCHEME=\"${REVERB_SCHEME}\""
    "KELVRA_SUPPORT_WHATSAPP_NUMBER=\"${SUPPORT_WHATSAPP_NUMBER}\""
    "KELVRA_RELEASE_MIRROR_ORIGIN=\"${RELEASE_MIRROR_ORIGIN}\""
)
