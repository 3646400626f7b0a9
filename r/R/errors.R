# The conditions velmora signals: where the window's analysis stops, a
# condition of class velmora_error with its stage and message.

velmora_error <- function(message, stage = NA_character_) {
  structure(class = c("velmora_error", "error", "condition"),
            list(message = message, call = NULL, stage = stage))
}

#' @export
conditionMessage.velmora_error <- function(c) {
  if (is.na(c$stage)) c$message else paste0(c$message, " (stage: ", c$stage, ")")
}

.stop_analysis <- function(agreement) {
  if (!is.na(agreement$stage)) stop(velmora_error(agreement$message, agreement$stage))
}
