# cmake -DURL=<address> -P check_home_page_url.cmake: fails as the configure
# step would for that QIDUO_HOME_PAGE_URL.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/home_page_url.cmake)
qiduo_check_home_page_url("${URL}")
