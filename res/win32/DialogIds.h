/* The dialog templates of Dialogs.rc and the identifiers of their controls, shared by
   the resource script and the code. Plain macros: the resource compiler reads this too. */
#ifndef QUARVEL_DIALOG_IDS_H
#define QUARVEL_DIALOG_IDS_H

/* The program's icon, shown by the About box. */
#ifndef IDR_MAINFRAME
#define IDR_MAINFRAME 128
#endif

#define IDD_ABOUTBOX 203
#define IDD_OBJECT_PROPERTIES 206
#define IDD_CLONE_OBJECT 207
#define IDD_OBJECT_IMAGE 208
#define IDD_PARK_OBJECTS 209

/* Controls without an identifier of their own. */
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

/* The About box (203). */
#define IDC_ABOUT_MAIL_LINK 1005
#define IDC_ABOUT_VERSION 1006
#define IDC_ABOUT_WARNING 1007
#define IDC_ABOUT_WEB_LINK 1008

/* Object Properties (206). */
#define IDC_PROPERTIES_MODIFIED 1012
#define IDC_PROPERTIES_FILE_NAME 1013
#define IDC_PROPERTIES_FILE_SIZE 1014
#define IDC_PROPERTIES_CREATED 1015
#define IDC_PROPERTIES_CRC 1025
#define IDC_PROPERTIES_IMAGE_COUNT 1026
#define IDC_PROPERTIES_STRING_TABLE 1027
#define IDC_PROPERTIES_IMAGE_COUNT_LABEL 1033

/* Clone Object (207). */
#define IDC_CLONE_CURRENT_NAME 1022
#define IDC_CLONE_NEW_NAME 1023
#define IDC_CLONE_MARK_CUSTOM 1027
#define IDC_CLONE_NAME_HINT 1024

/* Object Image (208); its size line is the one IDC_STATIC control. */
#define IDC_IMAGE_AREA 1028
#define IDC_IMAGE_SCROLL 1029
#define IDC_IMAGE_COPY 1032

/* Park Objects (209): a label and a value for each line about the file, the OpenRCT2
   note, the list of needs, the extract button with its hint. */
#define IDC_PARK_PATH 1040
#define IDC_PARK_KIND 1041
#define IDC_PARK_PACKED 1042
#define IDC_PARK_CHECKSUM 1043
#define IDC_PARK_PROBLEMS_LABEL 1044
#define IDC_PARK_PROBLEMS 1045
#define IDC_PARK_FOLDER 1046
#define IDC_PARK_SUMMARY 1047
#define IDC_PARK_NOTE 1048
#define IDC_PARK_LIST 1049
#define IDC_PARK_HINT 1050
#define IDC_PARK_EXTRACT 1051

#endif
