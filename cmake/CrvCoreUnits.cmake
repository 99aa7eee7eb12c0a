# The framework's non-GUI services (records, SQL, units, files, packets,
# texts, web-service and update clients) and the few units they call. The
# sanitizer run and the fuzz targets compile only these.
set(CRV_CORE_UNITS UAppPaths UNumberText UIniFile FileEncrypt UDesignFile UMessageText UCommUnit
  UCommonFunUnit UComponentUnit UXMLLan UDataPacket UClientDataSet UDMComm CompressFile UJpegImage
  UUpdateFiles UUpdateHttp UReplyLimit UProxyPassword URunGuard UVEKSoapClient VEKWebService_qpwIntf USettingStore)
set(CRV_CORE_SOURCES)
foreach(u ${CRV_CORE_UNITS})
  list(APPEND CRV_CORE_SOURCES ${CMAKE_SOURCE_DIR}/app/framework/${u}.cpp ${CMAKE_SOURCE_DIR}/app/framework/${u}.h)
endforeach()
