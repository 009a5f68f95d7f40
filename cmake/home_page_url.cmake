# The home page opened by 打开本软件网址 must be the HTTP scheme, a host whose
# first label is www, and exactly one trailing slash.
function(qiduo_check_home_page_url url)
  if(NOT url MATCHES "^http://www(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)+/$")
    message(FATAL_ERROR
      "QIDUO_HOME_PAGE_URL is \"${url}\": it must be an http://www.<host>/ address "
      "ending in exactly one slash, e.g. http://www.example.com/")
  endif()
endfunction()
