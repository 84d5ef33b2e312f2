#pragma once
// The store's in-app review service in one include.
#include "sdk/review/launch_review_flow_operation.h"
#include "sdk/review/rating_dialog.h"
#include "sdk/review/request_review_info_operation.h"
#include "sdk/review/review_client.h"
#include "sdk/review/review_error_code.h"
#include "sdk/review/review_info.h"
#include "sdk/review/review_operation.h"
#include "sdk/review/review_service.h"
